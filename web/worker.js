// Runs programs, their traced builds and gridcut's explainer off the
// page's main thread, one request at a time, for main.js (which sends the
// next only once this one answers): each message names a compiled module
// and what to do with it.
//   { module, name, input }    runs the program with `input` (bytes) on
//     standard input: { out, err, status }, its standard output and error
//     as bytes and its exit status, or { out, err, trapped } where it
//     stopped with no exit status;
//   { module, name, input, trace: true [, numbers] [, window] }    runs the
//     program's traced build the same way, or with `numbers` sorts them
//     with sortdemo's traced routines instead: the same answer, with
//     `trace` (facts.js) and the build's `constants`; a `window`
//     { first, mark } keeps the records from event `first` on and notes
//     the entries of block `mark` (common/trace.h);
//   { module, name, inputs }    runs the program once on each input (bytes):
//     { transcript } (runs.js);
//   { module, name, explain: true }    asks gridcut's explainer for its
//     cuts: { facts } (facts.js);
// and { error } where the module could not be started at all.
import { constants, cuts, trace } from './facts.js';
import { transcript } from './runs.js';
import { reactor, run as runProgram } from './wasi.js';

function run({ module, name, input, numbers, window }) {
  const start = window
    ? (e) => {
      e.trace_window(window.first, window.mark);
      e._start();
    }
    : undefined;
  const entry = numbers
    ? (e) => {
      new Int32Array(e.memory.buffer, e.sort_numbers(), numbers.length).set(numbers);
      if (e.sort_traced(numbers.length) !== 0) {
        throw new Error(`the traced build takes at most ${e.sort_capacity()} numbers`);
      }
    }
    : start;
  const { out, err, status, trapped, exports } = runProgram(module, { name, input, entry });
  const answer = trapped === undefined ? { out, err, status } : { out, err, trapped };
  return { answer, exports };
}

self.onmessage = ({ data }) => {
  try {
    if (data.inputs) {
      self.postMessage({ transcript: transcript(data.module, data.name, data.inputs) });
    } else if (data.explain) {
      self.postMessage({ facts: cuts(reactor(data.module)) });
    } else {
      const { answer, exports } = run(data);
      if (data.trace) {
        answer.trace = trace(exports);
        answer.constants = constants(exports);
      }
      self.postMessage(answer);
    }
  } catch (error) {
    self.postMessage({ error: String(error) });
  }
};
