// Runs programs and explainers off the page's main thread, one request at
// a time, for main.js: each message names a compiled module and what to do
// with it, and the answer goes back with the same id.
//   { id, module, name, input }    runs the program with `input` (bytes)
//     on standard input: { id, out, err, status }, its standard output and
//     error as bytes and its exit status, or { id, trapped } where it
//     stopped with no exit status;
//   { id, module, name, explain, numbers }    asks the explainer of
//     program `name` for its facts: { id, facts } (facts.js);
// and { id, error } where the module could not be started at all.
import { ConsoleStdout, File, OpenFile, WASI } from './browser_wasi_shim/index.js';
import { facts } from './facts.js';

// The bytes of `chunks`, one after another.
function joined(chunks) {
  const bytes = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

async function run({ id, module, name, input }) {
  const out = [];
  const err = [];
  const wasi = new WASI([name], [], [
    new OpenFile(new File(input, { readonly: true })),
    new ConsoleStdout((bytes) => out.push(bytes.slice())),
    new ConsoleStdout((bytes) => err.push(bytes.slice())),
  ]);
  const instance = await WebAssembly.instantiate(
    module, { wasi_snapshot_preview1: wasi.wasiImport });
  let status = null;
  let trapped = null;
  try {
    status = wasi.start(instance);
  } catch (error) {
    trapped = String(error);
  }
  const result = { id, out: joined(out), err: joined(err) };
  return trapped === null ? { ...result, status } : { ...result, trapped };
}

async function explain({ id, module, name, numbers }) {
  const wasi = new WASI([name], [], []);
  const instance = await WebAssembly.instantiate(
    module, { wasi_snapshot_preview1: wasi.wasiImport });
  wasi.initialize(instance);
  return { id, facts: facts[name](instance.exports, numbers) };
}

self.onmessage = async ({ data }) => {
  try {
    self.postMessage(data.explain ? await explain(data) : await run(data));
  } catch (error) {
    self.postMessage({ id: data.id, error: String(error) });
  }
};
