// The lab's compiler, off the page's main thread: LLVM's Clang, LLD and
// tools as @yowasp/clang builds them for WebAssembly, from the lab's
// folder beside the site (lab/, its own tarball). Messages:
//   { load: { version } }    fetches the compiler, answering { progress: { done,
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

// The compiler's files kept in the browser's Cache Storage, named by its
// version, as the HTTP cache may not keep files this big (Firefox keeps
// none over 50 MB): a reload fetches none of them again. @yowasp/clang
// fetches them with the global fetch, which this wraps before it loads.
function keepCompiler(version) {
  const plain = self.fetch.bind(self);
  const name = `exercises-lab-${version}`;
  self.fetch = async (input, init) => {
    const url = new URL(input instanceof Request ? input.url : input, self.location.href);
    let cache = null;
    try {
      if (url.pathname.startsWith(new URL('./', bundle).pathname)) {
        cache = await caches.open(name);
      }
    } catch {
      // No Cache Storage here (a private window may have none).
    }
    const kept = await cache?.match(url);
    if (kept) {
      return kept;
    }
    const response = await plain(input, init);
    if (cache && response.ok) {
      cache.put(url, response.clone()).catch(() => {});
    }
    return response;
  };
  // What an older compiler left.
  caches.keys().then((names) => names.filter((other) => other.startsWith('exercises-lab-') && other !== name)
    .forEach((other) => caches.delete(other))).catch(() => {});
}

async function load(version) {
  keepCompiler(version);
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
      await load(data.load.version);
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
