// Runs a WebAssembly program built for WASI (preview 1) under Node.js, as
// the build's emulator: node wasi-run.mjs <program>.wasm [arguments...]
// The program gets this process's standard streams and arguments, an
// empty environment and no files; its exit status is this process's.
//
// A test cannot start a process under WASI: this runner gives it the
// functions run, record and can, in the import module "exercises", that
// testing/process_wasi.cpp calls to run a program as a process would: in
// this runner's own process, a fresh instance of the program's module
// (compiled once) with the page's WASI (web/wasi.js), its input as bytes
// and its standard output kept or failing as /dev/full does. Starting no
// process, a run costs next to nothing however busy the machine is.
import { readFileSync } from 'node:fs';
import process from 'node:process';
import { run as runProgram } from '../web/wasi.js';

// Node.js says on standard error that its WASI is experimental when the
// module is loaded: that line is not the program's, so it is loaded only
// once nothing listens for warnings.
process.removeAllListeners('warning');
const { WASI } = await import('node:wasi');

// The modes of testing/process.h, by the names testing/process_wasi.cpp
// gives them, and whether this runner can give each. A name it does not
// know stops the test that asked, loudly.
const outModes = { capture: true, closed: false, broken: false, sigpipe: false,
                   full: true };
const inModes = { bytes: true, pipe: false, closed: false };

let instance = null;
let record = new Uint8Array(0);

function memory() {
  return new Uint8Array(instance.exports.memory.buffer);
}

function text(at, size) {
  return Buffer.from(memory().subarray(at, at + size)).toString();
}

function known(modes, what, mode) {
  if (!Object.hasOwn(modes, mode)) {
    throw new Error(`wasi-run.mjs: no ${what} mode "${mode}" ` +
                    '(testing/process.h and this runner disagree)');
  }
  return modes[mode];
}

function can(outAt, outSize, inAt, inSize) {
  return known(outModes, 'output', text(outAt, outSize)) &&
         known(inModes, 'input', text(inAt, inSize)) ? 1 : 0;
}

const modules = new Map();

function run(pathAt, pathSize, inputAt, inputSize, outAt, outSize, inAt, inSize) {
  if (!can(outAt, outSize, inAt, inSize)) {
    return 0;
  }
  const path = text(pathAt, pathSize);
  if (!modules.has(path)) {
    modules.set(path, new WebAssembly.Module(readFileSync(path)));
  }
  const input = memory().slice(inputAt, inputAt + inputSize);
  const result = runProgram(modules.get(path), {
    name: path, input, full: text(outAt, outSize) === 'full',
  });
  if (result.trapped !== undefined) {
    // Said on its standard error, as a process that crashed would be.
    result.err = Buffer.concat([result.err,
                                Buffer.from(`wasi-run.mjs: ${path}: ${result.trapped}\n`)]);
    result.status = 1;
  }
  // The record: the exit status, then the sizes of standard output,
  // standard error and the unread input, each 4 bytes little-endian,
  // then the bytes of the three.
  const parts = [result.out, result.err, result.unread];
  const head = Buffer.alloc(16);
  head.writeUInt32LE(result.status, 0);
  parts.forEach((part, i) => head.writeUInt32LE(part.length, 4 + 4 * i));
  record = Buffer.concat([head, ...parts]);
  return record.length;
}

function copyRecord(to) {
  memory().set(record, to);
}

const [path, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [path, ...args], env: {},
                        returnOnExit: true });
const module = await WebAssembly.compile(readFileSync(path));
instance = await WebAssembly.instantiate(module, {
  wasi_snapshot_preview1: wasi.wasiImport,
  exercises: { can, run, record: copyRecord },
});
process.exitCode = wasi.start(instance);
