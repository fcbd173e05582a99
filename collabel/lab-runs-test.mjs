// collabel's lab check on the runs of the project's collabel and of one
// with a fault planted (a remainder of 0 taken as Z without borrowing 26),
// each run on every number the check names, under the page's WASI as the page runs them (web/runs.js): the first
// holds, the second fails naming its first wrong label.
//   node lab-runs-test.mjs <collabel.wasm> <planted.wasm> <check.wasm>
import { readFileSync } from 'node:fs';
import process from 'node:process';
import { transcript } from '../web/runs.js';
import { run } from '../web/wasi.js';

process.removeAllListeners('warning');
const [program, planted, check] = process.argv.slice(2)
  .map((file) => new WebAssembly.Module(readFileSync(file)));
const encoder = new TextEncoder();
const decoder = new TextDecoder();
let failures = 0;
const expect = (what, shown, wanted) => {
  const ok = shown === wanted;
  console.log(ok ? `ok: ${what}` : `FAIL: ${what}: ${JSON.stringify(shown)}, expected ${JSON.stringify(wanted)}`);
  failures += ok ? 0 : 1;
};

const asked = run(check, { name: 'collabel_lab_check', input: encoder.encode('?\n') });
const numbers = decoder.decode(asked.out).split('\n').filter(Boolean);
expect('the check names 20,007 numbers', numbers.length, 20007);
const inputs = numbers.map((n) => encoder.encode(`${n}\n`));
for (const [what, module, status, said] of [
  ['the project\'s collabel', program, 0,
   'every label of 1 to 20000, and of the first and last number of each length up to ' +
   '2147483647, read back to its number; 0 more runs held\n'],
  ['collabel with Z taken without borrowing', planted, 1,
   'for 26 it wrote "AZ", the label of 52\n'],
]) {
  const verdict = run(check, { name: 'collabel_lab_check', input: transcript(module, 'collabel', inputs) });
  expect(`${what}: the check's exit status`, verdict.status, status);
  expect(`${what}: what the check says`, decoder.decode(verdict.out), said);
}
process.exit(failures > 0 ? 1 : 0);
