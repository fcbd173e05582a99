// A program run once on each of many inputs, as one transcript: what a
// lab check that reads a program's runs is given (collabel's). Each run is
// "<input bytes> <exit status, -1 where it stopped> <output bytes>\n", the
// input, then what it wrote on standard output. Used by worker.js, and by
// the tests under Node.js.
import { run } from './wasi.js';

export function transcript(module, name, inputs) {
  const encoder = new TextEncoder();
  const parts = [];
  for (const input of inputs) {
    const { out, status, trapped } = run(module, { name, input });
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
