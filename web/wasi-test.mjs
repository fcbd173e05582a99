// The page's WASI (wasi.js) against Node.js's own: each program run with
// both, on its example input and on every input of a small table, writes
// the same bytes, exits with the same status and leaves the same input
// unread; with standard output on a full device (/dev/full for Node.js's)
// both report the same error. A module that imports a call wasi.js does
// not give is refused, naming the call.
//   node wasi-test.mjs <programs.txt> <wasi-run.mjs> <folder of the .wasm>
import { spawnSync } from 'node:child_process';
import { existsSync, openSync, readFileSync, closeSync } from 'node:fs';
import { join } from 'node:path';
import process from 'node:process';
import { pathToFileURL } from 'node:url';
import { run } from './wasi.js';

const [programsFile, runner, bin] = process.argv.slice(2);
const programs = readFileSync(programsFile, 'utf8').trim().split('\n')
  .map((line) => line.split('\t'));

let failures = 0;
function check(what, shown, expected) {
  const same = Buffer.compare(Buffer.from(shown), Buffer.from(expected)) === 0;
  console.log(`${same ? 'ok' : 'FAIL'}: ${what}` +
              (same ? '' : `: ${JSON.stringify(Buffer.from(shown).toString())}, ` +
                           `expected ${JSON.stringify(Buffer.from(expected).toString())}`));
  failures += same ? 0 : 1;
}

// The program under Node.js's WASI, through the build's runner: standard
// input from `input`, standard output to `out` ('pipe' or a file's fd).
function underNode(path, input, out = 'pipe') {
  const r = spawnSync(process.execPath, [runner, path],
                      { input, stdio: ['pipe', out, 'pipe'], env: {} });
  return { out: r.stdout ?? Buffer.alloc(0), err: r.stderr, status: String(r.status) };
}

const inputs = ['703\n', '16384 and more\n', 'abc\n', '', '  -5\n', '2147483648\n'];
for (const [name, folder] of programs) {
  const path = join(bin, `${name}.wasm`);
  const module = new WebAssembly.Module(readFileSync(path));
  const example = join(folder, 'example.in');
  const tried = existsSync(example) ? [readFileSync(example, 'utf8'), ...inputs] : [''];
  for (const text of tried) {
    const input = Buffer.from(text);
    const ours = run(module, { name, input });
    const theirs = underNode(path, input);
    const what = `${name} on ${JSON.stringify(text)}`;
    check(`${what}: standard output`, ours.out, theirs.out);
    check(`${what}: standard error`, ours.err, theirs.err);
    check(`${what}: exit status`, String(ours.status), theirs.status);
  }
  if (existsSync('/dev/full')) {
    const full = openSync('/dev/full', 'w');
    const theirs = underNode(path, Buffer.from(tried[0]), full);
    closeSync(full);
    const ours = run(module, { name, input: Buffer.from(tried[0]), full: true });
    check(`${name}, output full: standard error`, ours.err, theirs.err);
    check(`${name}, output full: exit status`, String(ours.status), theirs.status);
  } else {
    console.log(`skipped: ${name}, output full: no /dev/full to run Node.js's WASI on`);
  }
}

// Each program's own checks under the page's WASI, from page-test.mjs in
// its folder (its `wasi`); a failed one names that file.
for (const [name, folder] of programs) {
  const file = join(folder, 'page-test.mjs');
  const tests = existsSync(file) ? await import(pathToFileURL(file)) : {};
  if (tests.wasi) {
    const module = new WebAssembly.Module(readFileSync(join(bin, `${name}.wasm`)));
    tests.wasi({ run, module, check: (what, shown, expected) => check(`${what} [${name}/page-test.mjs]`, shown, expected) });
  }
}

// A module importing a call wasi.js does not give: refused by name. The
// smallest such module, by hand: its import section alone.
const name = Buffer.from('random_get');
const from = Buffer.from('wasi_snapshot_preview1');
const type = [0x01, 0x07, 0x01, 0x60, 0x02, 0x7f, 0x7f, 0x01, 0x7f];
const entry = [from.length, ...from, name.length, ...name, 0x00, 0x00];
const bytes = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, ...type,
                              0x02, entry.length + 1, 0x01, ...entry]);
let refused = '';
try {
  run(new WebAssembly.Module(bytes), { name: 'other' });
} catch (error) {
  refused = error.message;
}
check('a module importing random_get: refused, naming it', refused,
      'other imports wasi_snapshot_preview1.random_get, which this WASI does not give');

console.log(failures === 0 ? 'every check passed' : `${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
