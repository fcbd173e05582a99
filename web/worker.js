// Runs programs and explainers off the page's main thread, one request at
// a time, for main.js (which sends the next only once this one answers):
// each message names a compiled module and what to do with it.
//   { module, name, input }    runs the program with `input` (bytes) on
//     standard input: { out, err, status }, its standard output and error
//     as bytes and its exit status, or { out, err, trapped } where it
//     stopped with no exit status;
//   { module, name, explain, numbers }    asks the explainer of program
//     `name` for its facts: { facts } (facts.js);
// and { error } where the module could not be started at all.
import { facts } from './facts.js';
import { reactor, run as runProgram } from './wasi.js';

function run({ module, name, input }) {
  const { out, err, status, trapped } = runProgram(module, { name, input });
  return trapped === undefined ? { out, err, status } : { out, err, trapped };
}

function explain({ module, name, numbers }) {
  return { facts: facts[name](reactor(module), numbers) };
}

self.onmessage = ({ data }) => {
  try {
    self.postMessage(data.explain ? explain(data) : run(data));
  } catch (error) {
    self.postMessage({ error: String(error) });
  }
};
