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
import { facts } from './facts.js';
import { reactor, run as runProgram } from './wasi.js';

function run({ id, module, name, input }) {
  const { out, err, status, trapped } = runProgram(module, { name, input });
  return trapped === undefined ? { id, out, err, status } : { id, out, err, trapped };
}

function explain({ id, module, name, numbers }) {
  return { id, facts: facts[name](reactor(module), numbers) };
}

self.onmessage = ({ data }) => {
  try {
    self.postMessage(data.explain ? explain(data) : run(data));
  } catch (error) {
    self.postMessage({ id: data.id, error: String(error) });
  }
};
