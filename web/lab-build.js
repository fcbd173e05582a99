import { traceMap } from './trace-map.js';

// Builds a program's lab builds (programs.json's `lab`: the program, its
// traced build, its check, each a list of objects with the flags the
// project's build compiled them with) from the learner's files, with
// Clang as @yowasp/clang runs it. An object whose source, flags and
// headers are unchanged is not compiled again: a recompile after one edit
// compiles the edited file's objects and links. Runs in the lab's Worker
// and, for its tests, under Node.js.

// The target the lab's Clang builds for: the project's build names it
// wasm32-wasi, which LLVM 22 calls wasm32-wasip1.
const target = '--target=wasm32-wasip1';

// A folder tree of files, as @yowasp/clang takes them, from path → text.
function treeOf(files) {
  const tree = {};
  for (const [path, text] of Object.entries(files)) {
    const parts = path.split('/');
    let dir = tree;
    for (const part of parts.slice(0, -1)) {
      dir[part] ??= {};
      dir = dir[part];
    }
    dir[parts.at(-1)] = text;
  }
  return tree;
}

// An object file's name in the tree Clang runs in: one folder.
const objectName = (object) => `${object.replaceAll('/', '~')}`;

// Returns build(lab, files, builds) → { wasm: { <build>: bytes }, log } on
// success, or { failed: <build>, log } where Clang stopped: `log` is what
// Clang wrote (errors and warnings, each with file:line:column).
export function labBuilder(runClang) {
  const compiled = new Map();
  return async function build(lab, files, builds = Object.keys(lab.builds)) {
    const tree = treeOf(files);
    const headers = Object.keys(files).filter((path) => path.endsWith('.h')).sort()
      .map((path) => files[path]).join('\0');
    const decoder = new TextDecoder();
    let log = '';
    const clang = async (args, inputs) => {
      let text = '';
      const stderr = (bytes) => {
        if (bytes) {
          text += decoder.decode(bytes, { stream: true });
        }
      };
      try {
        return await runClang(['clang++', ...args], { ...tree, ...inputs },
                              { stdout: stderr, stderr });
      } catch (error) {
        if (error?.files === undefined) {
          throw error;
        }
        return null;
      } finally {
        log += text;
      }
    };
    const wasm = {};
    for (const name of builds) {
      const inputs = {};
      for (const { object, source, flags } of lab.builds[name]) {
        const key = [object, flags.join(' '), files[source], headers].join('\0');
        if (!compiled.has(key)) {
          const out = objectName(object);
          const made = await clang([target, ...flags, '-c', source, '-o', out]);
          if (!made) {
            return { failed: name, log };
          }
          compiled.set(key, made[out]);
        }
        inputs[objectName(object)] = compiled.get(key);
      }
      const out = `${name}.wasm`;
      const linked = await clang([target, '-fno-exceptions', ...Object.keys(inputs), '-o', out],
                                 inputs);
      if (!linked) {
        return { failed: name, log };
      }
      wasm[name] = linked[out];
    }
    return { wasm, log };
  };
}

// The map of a traced build the lab made (trace-map.js), from its
// disassembly and the source line of each address, as LLVM's objdump and
// addr2line say them, run as @yowasp/clang runs them.
export async function labMap(runLLVM, wasm) {
  const files = { 'trace.wasm': wasm };
  const output = async (args) => {
    const decoder = new TextDecoder();
    let text = '';
    let said = '';
    try {
      await runLLVM(args, files, {
        stdout: (bytes) => { text += bytes ? decoder.decode(bytes, { stream: true }) : ''; },
        stderr: (bytes) => { said += bytes ? decoder.decode(bytes) : ''; },
      });
    } catch (error) {
      throw new Error(`llvm-${args[0]} failed on the traced build: ${said || error.message}`);
    }
    return text;
  };
  return traceMap({
    wasm,
    listing: await output(['objdump', '-d', 'trace.wasm']),
    linesOf: async (addresses) => (await output(['addr2line', '-e', 'trace.wasm',
      ...addresses.map((a) => `0x${a.toString(16)}`)])).split('\n'),
    top: '/',
  });
}
