// The traced builds (cmake/trace.cmake) against the programs: each traced
// build, run with the page's WASI on the program's example input and a
// few others, writes the same bytes and exits with the same status as
// the program; its trace says what the program's run did, as the source
// lines the build mapped it to count it. And what the trace keeps when a
// run outgrows it, and what sortdemo's harness refuses.
//   node trace-test.mjs <folder of the .wasm> <name>=<trace.wasm>=<map.json>...
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import process from 'node:process';
import { lineCounts, replay } from './pictures.js';
import { trace } from './facts.js';
import { run } from './wasi.js';

const [bin, ...builds] = process.argv.slice(2);
let failures = 0;
function check(what, shown, expected) {
  const a = JSON.stringify(shown);
  const b = JSON.stringify(expected);
  console.log(a === b ? `ok: ${what}` : `FAIL: ${what}: ${a?.slice(0, 300)}, expected ${b?.slice(0, 300)}`);
  failures += a === b ? 0 : 1;
}

const traced = {};
for (const build of builds) {
  const [name, wasm, map] = build.split('=');
  traced[name] = { module: new WebAssembly.Module(readFileSync(wasm)),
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

const inputs = { collabel: ['16384', '703\n', 'abc', '', '-5', '2147483648'] };
for (const name of Object.keys(traced)) {
  const program = new WebAssembly.Module(readFileSync(join(bin, `${name}.wasm`)));
  for (const input of inputs[name] ?? ['']) {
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

// sortdemo: the demonstration, every comparison and exchange of it.
const sort = traceOf('sortdemo');
check("sortdemo: the left scan's comparison ran 20 times",
      countOf(sort, 'sortdemo/sort.cpp', 'if (arr[left] >= pivot) {'), 20);
check("sortdemo: the right scan's comparison ran 23 times",
      countOf(sort, 'sortdemo/sort.cpp', '} while (arr[right] > pivot);'), 23);
const events = [];
replay(sort.trace, sort.map, (e) => { events.push(e); });
const stores = events.filter((e) => e.kind === 'store');
check('sortdemo: the list sorted, stored first', stores.slice(0, 12).map((e) => e.value),
      [5, 13, 6, 24, 2, 8, 19, 27, 6, 12, 1, 17]);
check('sortdemo: the first exchange, of positions 1 and 10',
      stores.slice(12, 14).map((e) => [e.position, e.value, e.block.function]),
      [[1, 1, 'swap'], [10, 13, 'swap']]);
const compares = events.filter((e) => e.kind === 'compare');
check('sortdemo: the first comparisons, their operators and values',
      compares.slice(0, 4).map((e) => `${e.a} ${e.op} ${e.b}`),
      ['0 >= 11', '0 < 11', '13 >= 5', '17 > 5']);
check('sortdemo: the left scan read position 1 before comparing 13',
      events.slice(0, events.indexOf(compares[2])).filter((e) => e.kind === 'load').pop()?.position, 1);

// sortdemo's harness: a list of one's own, and the lengths it refuses.
const own = (numbers) => traceOf('sortdemo', '', (e) => {
  new Int32Array(e.memory.buffer, e.sort_numbers(), numbers.length).set(numbers);
  return e.sort_traced(numbers.length);
});
const mine = own([3, 1, 2]);
const mineStores = [];
replay(mine.trace, mine.map, (e) => { if (e.kind === 'store') mineStores.push(e.value); });
check('sortdemo, 3 1 2: the list, then each exchange', mineStores, [3, 1, 2, 2, 3, 1, 2]);
for (const n of [0, mine.exports.sort_capacity() + 1]) {
  check(`sortdemo: a list of ${n} refused`, mine.exports.sort_traced(n), -1);
}

// gridcut: the search's calls, refused steps and walks, and the marks.
const grid = traceOf('gridcut');
check('gridcut: dfs called 4061 times',
      countOf(grid, 'gridcut/search.cpp', 'void dfs(point lead, point mirror) {'), 4061);
check('gridcut: 4040 steps refused onto a marked point',
      countOf(grid, 'gridcut/search.cpp', 'continue;'), 4040);
check('gridcut: 2036 walks', countOf(grid, 'gridcut/walked.cpp', 'void walked() { ++count; }'), 2036);
check('gridcut: the lattice watched, 7 by 7', grid.exports.grid_side(), 7);
const marks = [];
replay(grid.trace, grid.map, (e) => { if (e.kind === 'store' && marks.length < 3) marks.push([e.position, e.value]); });
check('gridcut: the centre marked, then the first step up and its mirror down', marks,
      [[24, 1], [17, 1], [31, 1]]);

// digiteq: more events than the trace keeps; every block still counted.
const digits = traceOf('digiteq');
check('digiteq: the exact test ran 362880 times', countOf(digits, 'digiteq/main.cpp',
      'if ((A * C + B) * GHI + C * DEF == 10 * C * GHI) {'), 362880);
check('digiteq: 29 held', countOf(digits, 'digiteq/main.cpp',
      'std::printf("%d %d %d %d %d\\n", A, B, C, DEF, GHI);'), 29);
check('digiteq: the first events kept, as many as the trace holds',
      digits.trace.records.length / digits.trace.words, digits.trace.capacity);
check('digiteq: the events past them counted', digits.trace.events > digits.trace.capacity, true);

// collabel: the loop's test, as the program ran it on 16384.
const label = traceOf('collabel', '16384');
const tests = [];
replay(label.trace, label.map, (e) => {
  if (e.kind === 'compare' && e.op === '>' && e.line?.startsWith('collabel/main.cpp:')) {
    tests.push(e.a);
  }
});
check('collabel, 16384: the values at the loop\'s test', tests, [16384, 630, 24, 0]);

if (failures > 0) {
  console.log(`${failures} checks failed`);
  process.exit(1);
}
console.log('every check passed');
