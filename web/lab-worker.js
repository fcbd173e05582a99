// The lab's compiler, off the page's main thread: LLVM's Clang, LLD and
// tools as @yowasp/clang builds them for WebAssembly, from the lab's
// folder beside the site (lab/, its own tarball). Messages:
//   { load: true }    fetches the compiler, answering { progress: { done,
//     total } } (bytes) as it comes, then { loaded: true }, or { error }
//     where it cannot be had;
//   { build: { lab, files } }    builds a program's lab builds from the
//     learner's files (lab-build.js), and maps its traced build: { wasm,
//     map, log }, or { failed, log } where Clang stopped.
// Cancelling a fetch is ending the Worker.
import { labBuilder, labMap } from './lab-build.js';

const bundle = new URL('../lab/@yowasp/clang/gen/bundle.js', import.meta.url);
let clang = null;
let build = null;

async function load() {
  try {
    clang = await import(bundle.href);
  } catch (error) {
    throw new Error(`the compiler (${bundle.pathname}) could not be loaded: this site's lab ` +
                    `is not unpacked beside it, or the server did not send it (${error.message})`);
  }
  await clang.runClang(null, {}, {
    fetchProgress: ({ totalLength, doneLength }) => {
      self.postMessage({ progress: { done: doneLength, total: totalLength } });
    },
  });
  build = labBuilder(clang.runClang);
}

self.onmessage = async ({ data }) => {
  try {
    if (data.load) {
      await load();
      self.postMessage({ loaded: true });
    } else if (data.build) {
      const { lab, files } = data.build;
      const built = await build(lab, files);
      if (built.wasm?.trace) {
        built.map = await labMap(clang.runLLVM, built.wasm.trace);
      }
      self.postMessage(built);
    }
  } catch (error) {
    self.postMessage({ error: error.message ?? String(error) });
  }
};
