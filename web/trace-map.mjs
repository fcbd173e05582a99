// Maps each guard of a traced build (cmake/trace.cmake) to its function,
// its source lines and the operators of its comparisons, from the
// disassembly of the build's module with its DWARF lines:
//   node trace-map.mjs <llvm-objdump> <module.wasm> <source top> <out.json>
// A guard is a block's counter: SanitizerCoverage calls
// __sanitizer_cov_trace_pc_guard with its address at the block's start,
// and common/trace.cpp numbers the guards in address order from the
// start of their section, whose bounds the coverage's module constructor
// passes to __sanitizer_cov_trace_pc_guard_init. The map says, by guard
// number:
//   function   the function the block is in;
//   entry      whether it is the function's first block;
//   exit       whether the function returns from it;
//   lines      the source lines of its code, as "file:line", file relative
//              to the source top, in the order they first appear;
//   compares   each comparison it makes, in order: its line and operator;
//   calls      the functions it calls (of those with guards);
//   segments   its code cut at each call of a function with guards: for
//              each piece, in order, its lines, and how many comparisons,
//              loads and stores it may record, so that what runs after a
//              call returns (no new block starts there) is placed on the
//              caller's lines, not the callee's.
// Everything is checked as it is read: an address that is not a guard, or
// a guard with no call, stops the build.
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { relative } from 'node:path';
import process from 'node:process';

const [objdump, modulePath, top, out] = process.argv.slice(2);

const module = new WebAssembly.Module(readFileSync(modulePath));
const imported = WebAssembly.Module.imports(module)
  .filter((entry) => entry.kind === 'function').length;

const listing = spawnSync(objdump, ['-d', '-l', modulePath],
                          { encoding: 'utf8', maxBuffer: 1 << 30 });
if (listing.status !== 0) {
  throw new Error(`${objdump} failed: ${listing.stderr}`);
}

// A function's name as its source says it: without its parameters or an
// anonymous namespace, and main as main (clang's __original_main).
function shortName(name) {
  const short = name.replace(/^\(anonymous namespace\)::/, '').replace(/\(.*$/, '');
  return short === '__original_main' ? 'main' : short;
}

// The functions, in the code section's order, each with its instructions
// and the source line each comes from.
const functions = [];
let current = null;
let where = null;
for (const text of listing.stdout.split('\n')) {
  const header = /^[0-9a-f]+ <(.*)>:$/.exec(text);
  if (header) {
    if (header[1] !== 'CODE') {
      current = { name: shortName(header[1]), code: [] };
      functions.push(current);
    }
    where = null;
    continue;
  }
  const line = /^; (\/.*):(\d+)$/.exec(text);
  if (line) {
    where = `${relative(top, line[1])}:${line[2]}`;
    continue;
  }
  const instruction = /^ +[0-9a-f]+:(?: [0-9a-f]{2})+ *\t(\S+)\s*(\S*)/.exec(text);
  if (instruction && current) {
    current.code.push({ op: instruction[1], arg: instruction[2], where });
  }
}
const index = (name) => {
  const i = functions.findIndex((f) => f.name === name);
  return i < 0 ? null : String(imported + i);
};
const guardCall = index('__sanitizer_cov_trace_pc_guard');
const initCall = index('__sanitizer_cov_trace_pc_guard_init');
if (guardCall === null || initCall === null) {
  throw new Error(`${modulePath} has no SanitizerCoverage guards`);
}
const compareCalls = new Set();
for (const width of [1, 2, 4, 8]) {
  for (const kind of ['cmp', 'const_cmp']) {
    const i = index(`__sanitizer_cov_trace_${kind}${width}`);
    if (i !== null) {
      compareCalls.add(i);
    }
  }
}
const memoryCalls = { load: index('__sanitizer_cov_load4'), store: index('__sanitizer_cov_store4') };
const operators = {
  eq: '==', ne: '!=', lt_s: '<', lt_u: '<', gt_s: '>', gt_u: '>',
  le_s: '<=', le_u: '<=', ge_s: '>=', ge_u: '>=',
};

// The constants an address is built from before a call: the instructions
// just before it that only move constants (at -O0, through locals).
const moving = new Set(['i32.const', 'local.get', 'local.set', 'local.tee', 'i32.add']);
function operand(code, call) {
  let from = call;
  while (from > 0 && moving.has(code[from - 1].op)) {
    from -= 1;
  }
  const constants = code.slice(from, call).filter((i) => i.op === 'i32.const')
    .map((i) => Number(i.arg));
  return { from, constants };
}

// The guards' section, from the coverage's module constructor.
const constructor = functions.find((f) => f.name === 'sancov.module_ctor_trace_pc_guard');
const initAt = constructor?.code.findIndex((i) => i.op === 'call' && i.arg === initCall) ?? -1;
const bounds = initAt < 0 ? [] : operand(constructor.code, initAt).constants;
if (bounds.length !== 2) {
  throw new Error(`${modulePath}: the guards' section cannot be found`);
}
const [start, stop] = bounds;
const guards = new Array((stop - start) / 4).fill(null);

// The functions with guards: those a block can call and the trace see.
const traced = new Set(functions.filter((f) => f.code.some(
  (i) => i.op === 'call' && i.arg === guardCall)).map((f) => f.name));

const structure = new Set(['block', 'loop', 'end', 'else']);
for (const f of functions) {
  const calls = [];
  f.code.forEach((i, at) => {
    if (i.op === 'call' && i.arg === guardCall) {
      calls.push({ at, ...operand(f.code, at) });
    }
  });
  const returns = f.code.some((i) => i.op === 'return');
  calls.forEach((call, k) => {
    const { constants } = call;
    const address = constants.length === 1 ? constants[0]
      : constants.length === 2 ? constants[0] + constants[1] : NaN;
    const number = (address - start) / 4;
    if (!Number.isInteger(number) || number < 0 || number >= guards.length ||
        guards[number] !== null) {
      throw new Error(`${modulePath}: ${f.name} calls a guard at ${address}, ` +
                      `not one of the section ${start}..${stop}`);
    }
    const end = k + 1 < calls.length ? calls[k + 1].from : f.code.length;
    const range = f.code.slice(call.from, end);
    const lines = [];
    const compares = [];
    const called = [];
    const segments = [{ lines: [], compares: 0, loads: 0, stores: 0 }];
    range.forEach((i, j) => {
      const callee = i.op === 'call' ? functions[Number(i.arg) - imported]?.name : null;
      if (callee && traced.has(callee) && !called.includes(callee)) {
        called.push(callee);
      }
      const segment = segments.at(-1);
      if (i.where && !structure.has(i.op) && !segment.lines.includes(i.where)) {
        segment.lines.push(i.where);
      }
      if (i.where && !structure.has(i.op) && !lines.includes(i.where)) {
        lines.push(i.where);
      }
      if (i.op === 'call' && compareCalls.has(i.arg)) {
        segment.compares += 1;
      } else if (i.op === 'call' && i.arg === memoryCalls.load) {
        segment.loads += 1;
      } else if (i.op === 'call' && i.arg === memoryCalls.store) {
        segment.stores += 1;
      } else if (callee && traced.has(callee)) {
        segments.push({ lines: [], compares: 0, loads: 0, stores: 0 });
      }
      if (i.op === 'call' && compareCalls.has(i.arg)) {
        const test = range.slice(j + 1).find((next) => /^i(32|64)\.(eqz?|ne|[lg][te]_[su])$/.test(next.op));
        const op = test?.op.replace(/^i(32|64)\./, '');
        compares.push({ line: i.where, op: op === 'eqz' ? '==' : operators[op] ?? '?' });
      }
    });
    guards[number] = {
      function: f.name,
      entry: k === 0,
      exit: range.some((i) => i.op === 'return') || (!returns && k === calls.length - 1),
      lines,
      compares,
      calls: called,
      segments,
    };
  });
}
const missing = guards.findIndex((g) => g === null);
if (missing >= 0) {
  throw new Error(`${modulePath}: no call of guard ${missing} was found`);
}
if (!guards.some((g) => g.lines.length > 0)) {
  throw new Error(`${modulePath} has no DWARF lines: it was linked without them`);
}
writeFileSync(out, `${JSON.stringify({ guards })}\n`);
