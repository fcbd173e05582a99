// Runs a WebAssembly program built for WASI (preview 1) under Node.js, as
// the build's emulator: node wasi-run.mjs <program>.wasm [arguments...]
// The program gets this process's standard streams and arguments, an
// empty environment and no files; its exit status is this process's.
//
// A test cannot start a process under WASI: this runner gives it the
// functions run, record and can, in the import module "exercises", that
// testing/process_wasi.cpp calls to start a program under this runner, its
// input in a file and its standard output in a file or on /dev/full.
import { spawnSync } from 'node:child_process';
import { closeSync, existsSync, fstatSync, mkdtempSync, openSync, readFileSync,
         readSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import process from 'node:process';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';

// Node.js says on standard error that its WASI is experimental: that line
// is not the program's.
process.removeAllListeners('warning');

// The modes of testing/process.h, by the names testing/process_wasi.cpp
// gives them, and whether this runner can give each. A name it does not
// know stops the test that asked, loudly.
const outModes = { capture: true, closed: false, broken: false, sigpipe: false,
                   full: existsSync('/dev/full') };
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

// Whatever is left in the file open at fd, from where its offset stands.
function unread(fd) {
  const left = Buffer.alloc(fstatSync(fd).size);
  let size = 0;
  for (let n; (n = readSync(fd, left, size, left.length - size, null)) > 0;) {
    size += n;
  }
  return left.subarray(0, size);
}

function run(pathAt, pathSize, inputAt, inputSize, outAt, outSize, inAt, inSize) {
  if (!can(outAt, outSize, inAt, inSize)) {
    return 0;
  }
  const outMode = text(outAt, outSize);
  const bytes = memory();
  const path = text(pathAt, pathSize);
  const dir = mkdtempSync(join(tmpdir(), 'wasi-run-'));
  try {
    writeFileSync(join(dir, 'in'), bytes.subarray(inputAt, inputAt + inputSize));
    const fds = [openSync(join(dir, 'in'), 'r'),
                 openSync(outMode === 'full' ? '/dev/full' : join(dir, 'out'), 'w'),
                 openSync(join(dir, 'err'), 'w')];
    const child = spawnSync(process.execPath,
                            [fileURLToPath(import.meta.url), path],
                            { stdio: fds, env: {} });
    const rest = unread(fds[0]);
    fds.forEach(closeSync);
    if (child.error) {
      return 0;
    }
    const status = child.status ?? 128;
    const parts = [outMode === 'full' ? Buffer.alloc(0) : readFileSync(join(dir, 'out')),
                   readFileSync(join(dir, 'err')), rest];
    // The record: the exit status, then the sizes of standard output,
    // standard error and the unread input, each 4 bytes little-endian,
    // then the bytes of the three.
    const head = Buffer.alloc(16);
    head.writeUInt32LE(status, 0);
    parts.forEach((part, i) => head.writeUInt32LE(part.length, 4 + 4 * i));
    record = Buffer.concat([head, ...parts]);
    return record.length;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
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
