// The traced builds (cmake/trace.cmake) against the programs: each traced
// build, run with the page's WASI on the program's example input and a
// few others, writes the same bytes and exits with the same status as
// the program; its trace says what the program's run did, as the source
// lines the build mapped it to count it: each program's checks of that
// are in its folder (page-test.mjs, its `trace`, given what it checks
// with; `traceInputs`, the inputs beyond its example's).
//   node trace-test.mjs <folder of the .wasm> <name>=<folder>=<trace.wasm>=<map.json>...
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import process from 'node:process';
import { pathToFileURL } from 'node:url';
import { lineCounts, replay } from './trace-run.js';
import { trace } from './facts.js';
import { run } from './wasi.js';

const [bin, ...builds] = process.argv.slice(2);
let failures = 0;
let checking = null;
function check(what, shown, expected) {
  const a = JSON.stringify(shown);
  const b = JSON.stringify(expected);
  const where = checking ? ` [${checking}]` : '';
  console.log(a === b ? `ok: ${what}` : `FAIL${where}: ${what}: ${a?.slice(0, 300)}, expected ${b?.slice(0, 300)}`);
  failures += a === b ? 0 : 1;
}

const traced = {};
for (const build of builds) {
  const [name, folder, wasm, map] = build.split('=');
  traced[name] = { folder, module: new WebAssembly.Module(readFileSync(wasm)),
                   map: JSON.parse(readFileSync(map, 'utf8')) };
}
const text = (bytes) => Buffer.from(bytes).toString();
// A run of the traced build, with its trace and the count of each line
// whose code (trimmed) is given.
function traceOf(name, input = '', entry = undefined) {
  const { module, map } = traced[name];
  const r = run(module, { name, input: Buffer.from(input), entry });
  const t = trace(r.exports);
  return { ...r, trace: t, lines: lineCounts(map, t.counts), map };
}
function countOf(result, file, code) {
  const lines = readFileSync(join(process.env.TOP ?? '', file), 'utf8').split('\n');
  const at = lines.findIndex((line) => line.trim() === code);
  return result.lines.get(`${file}:${at + 1}`);
}

for (const [name, { folder }] of Object.entries(traced)) {
  const program = new WebAssembly.Module(readFileSync(join(bin, `${name}.wasm`)));
  const file = join(folder, 'page-test.mjs');
  const inputs = (existsSync(file) ? (await import(pathToFileURL(file))).traceInputs : null) ?? [''];
  for (const input of inputs) {
    const plain = run(program, { name, input: Buffer.from(input) });
    const t = traceOf(name, input);
    const what = `${name}${input ? `, ${JSON.stringify(input)}` : ''}`;
    check(`${what}: the traced build writes what the program writes`,
          [text(t.out), text(t.err), t.status], [text(plain.out), text(plain.err), plain.status]);
    check(`${what}: the trace has no problem`, t.trace.problem, null);
  }
  const { map } = traced[name];
  check(`${name}: every guard of the program's own code has its lines`,
        map.guards.filter((g) => g.lines.length === 0 && g.compares.length > 0).length, 0);
}

// Each program's own checks of its trace, from page-test.mjs in its
// folder; a failed one names that file.
for (const [name, { folder }] of Object.entries(traced)) {
  const file = join(folder, 'page-test.mjs');
  const tests = existsSync(file) ? await import(pathToFileURL(file)) : {};
  checking = `${name}/page-test.mjs`;
  tests.trace?.({ check, traceOf, countOf, replay });
  checking = null;
}

if (failures > 0) {
  console.log(`${failures} checks failed`);
  process.exit(1);
}
console.log('every check passed');
