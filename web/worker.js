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
//     { transcript }, each run as "<input bytes> <exit status, -1 where it
//     stopped> <output bytes>\n", the input, then its standard output (what
//     the lab's checks read);
//   { module, name, explain: true }    asks gridcut's explainer for its
//     cuts: { facts } (facts.js);
// and { error } where the module could not be started at all.
import { constants, cuts, trace } from './facts.js';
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

function transcript({ module, name, inputs }) {
  const encoder = new TextEncoder();
  const parts = [];
  for (const input of inputs) {
    const { out, status, trapped } = runProgram(module, { name, input });
    parts.push(encoder.encode(`${input.length} ${trapped === undefined ? status : -1} ${out.length}\n`),
               input, out);
  }
  const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  parts.reduce((at, part) => {
    all.set(part, at);
    return at + part.length;
  }, 0);
  return all;
}

self.onmessage = ({ data }) => {
  try {
    if (data.inputs) {
      self.postMessage({ transcript: transcript(data) });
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
