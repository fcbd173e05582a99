// Writes the map of a traced build's guards (trace-map.js) for the page:
//   node trace-map.mjs <llvm-objdump> <llvm-addr2line> <module.wasm>
//                      <source top> <out.json>
// from the module, its disassembly and the source line of each address.
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import process from 'node:process';
import { traceMap } from './trace-map.js';

const [objdump, addr2line, modulePath, top, out] = process.argv.slice(2);

// A tool's standard output, or an error saying why it failed.
function output(tool, args, input = '') {
  const run = spawnSync(tool, args, { input, encoding: 'utf8', maxBuffer: 1 << 30 });
  if (run.status !== 0) {
    throw new Error(`${tool} failed on ${modulePath}: ${run.stderr || run.error}`);
  }
  return run.stdout;
}

try {
  const map = await traceMap({
    wasm: readFileSync(modulePath),
    listing: output(objdump, ['-d', modulePath]),
    // One address a line in, one line out for each.
    linesOf: (addresses) => output(addr2line, ['-e', modulePath],
                                   addresses.map((a) => `0x${a.toString(16)}\n`).join('')).split('\n'),
    top,
  });
  writeFileSync(out, `${JSON.stringify(map)}\n`);
} catch (error) {
  throw new Error(`${modulePath}: ${error.message}`);
}
