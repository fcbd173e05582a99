// Maps each guard of a traced build (cmake/trace.cmake) to its function,
// its source lines and the operators of its comparisons, from the
// module's bytes, its disassembly (`llvm-objdump -d`) and the source line
// of each of its instructions from its DWARF (`llvm-addr2line`): the build
// runs it under Node.js (trace-map.mjs), a browser can run it on LLVM's
// tools built for WebAssembly. It reads what holds from one LLVM to the
// next: the instructions, the DWARF's lines by address, and the code
// section's place in the module (LLVM 14's objdump gives addresses in the
// code section, as DWARF does; later ones count from the file's start),
// not the disassembler's own notes of lines, which later ones misplace.
//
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
// a guard with no call, is an error.

// An unsigned LEB128 number at `at`: its value and where it ends.
function leb(bytes, at) {
  let value = 0;
  let shift = 0;
  let end = at;
  for (;;) {
    const byte = bytes[end];
    end += 1;
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if (byte < 0x80) {
      return { value, end };
    }
  }
}

// Where the code section's contents begin in the module, which DWARF
// addresses count from.
export function codeStart(bytes) {
  let at = 8;
  while (at < bytes.length) {
    const id = bytes[at];
    const size = leb(bytes, at + 1);
    if (id === 10) {
      return size.end;
    }
    at = size.end + size.value;
  }
  throw new Error('the module has no code section');
}

// A function's name as its source says it: without its parameters or an
// anonymous namespace, and main as main (clang's __original_main).
function shortName(name) {
  const short = name.replace(/^\(anonymous namespace\)::/, '').replace(/\(.*$/, '');
  return short === '__original_main' ? 'main' : short;
}

// The functions of a disassembly, in the code section's order, each with
// its instructions, their addresses counted from the code section's start
// (`base` in the listing).
function functionsOf(listing, base) {
  const functions = [];
  let current = null;
  for (const text of listing.split('\n')) {
    const header = /^[0-9a-f]+ <(.*)>:$/.exec(text);
    if (header) {
      current = header[1] === 'CODE' ? null : { name: shortName(header[1]), code: [] };
      if (current) {
        functions.push(current);
      }
      continue;
    }
    const instruction = /^ +([0-9a-f]+):(?: [0-9a-f]{2})+ *\t(\S+)\s*(\S*)/.exec(text);
    if (instruction && current) {
      current.code.push({ address: parseInt(instruction[1], 16) - base, op: instruction[2],
                          arg: instruction[3], where: null });
    }
  }
  return functions;
}

// Each instruction of `functions` given its source line ("file:line",
// relative to `top`) from `found`, the line of each address ("path:line",
// as llvm-addr2line says it: line 0, or ?? for no file, where the address
// has none). Code of no line stays on the line before it in its function,
// as a disassembler's notes of lines leave it.
function placeLines(functions, found, top) {
  const prefix = top.endsWith('/') ? top : `${top}/`;
  let k = 0;
  for (const f of functions) {
    let where = null;
    for (const i of f.code) {
      const said = /^(.*):(\d+)$/.exec(found[k] ?? '');
      k += 1;
      if (said && said[1] !== '??' && said[2] !== '0') {
        const path = said[1].startsWith(prefix) ? said[1].slice(prefix.length) : said[1];
        where = `${path}:${said[2]}`;
      }
      i.where = where;
    }
  }
}

// The calls a map reads: the guard's, the guards' setup, the comparisons',
// and the watched loads' and stores', by function index.
function callsOf(functions, imported) {
  const index = (name) => {
    const i = functions.findIndex((f) => f.name === name);
    return i < 0 ? null : String(imported + i);
  };
  const compare = new Set();
  for (const width of [1, 2, 4, 8]) {
    for (const kind of ['cmp', 'const_cmp']) {
      const i = index(`__sanitizer_cov_trace_${kind}${width}`);
      if (i !== null) {
        compare.add(i);
      }
    }
  }
  return { guard: index('__sanitizer_cov_trace_pc_guard'), init: index('__sanitizer_cov_trace_pc_guard_init'),
           compare, load: index('__sanitizer_cov_load4'), store: index('__sanitizer_cov_store4') };
}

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

// One block's code read: its lines, comparisons, the traced functions it
// calls, and its pieces cut at those calls.
const structure = new Set(['block', 'loop', 'end', 'else']);
function blockOf(range, { functions, imported, traced, calls }) {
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
    if (i.op === 'call' && calls.compare.has(i.arg)) {
      segment.compares += 1;
      const test = range.slice(j + 1).find((next) => /^i(32|64)\.(eqz?|ne|[lg][te]_[su])$/.test(next.op));
      const op = test?.op.replace(/^i(32|64)\./, '');
      compares.push({ line: i.where, op: op === 'eqz' ? '==' : operators[op] ?? '?' });
    } else if (i.op === 'call' && i.arg === calls.load) {
      segment.loads += 1;
    } else if (i.op === 'call' && i.arg === calls.store) {
      segment.stores += 1;
    } else if (callee && traced.has(callee)) {
      segments.push({ lines: [], compares: 0, loads: 0, stores: 0 });
    }
  });
  return { lines, compares, calls: called, segments };
}

// The guards' section, from the coverage's module constructor.
function guardSection(functions, calls) {
  const constructor = functions.find((f) => f.name === 'sancov.module_ctor_trace_pc_guard');
  const initAt = constructor?.code.findIndex((i) => i.op === 'call' && i.arg === calls.init) ?? -1;
  const bounds = initAt < 0 ? [] : operand(constructor.code, initAt).constants;
  if (bounds.length !== 2) {
    throw new Error('the guards\' section cannot be found');
  }
  return bounds;
}

// The map of a traced build: `wasm` its bytes, `listing` its disassembly,
// `top` the source top, and `linesOf(addresses)` the source line of each
// address in the code section, as llvm-addr2line says them (its answer
// may be a promise).
export async function traceMap({ wasm, listing, linesOf, top }) {
  const imported = WebAssembly.Module.imports(new WebAssembly.Module(wasm))
    .filter((entry) => entry.kind === 'function').length;
  const start = codeStart(wasm);
  // A disassembler that counts addresses from the file's start puts the
  // first function's header at or past the code section's start.
  const first = /^([0-9a-f]+) <(?!CODE>)/m.exec(listing);
  const base = first && parseInt(first[1], 16) >= start ? start : 0;
  const functions = functionsOf(listing, base);
  const calls = callsOf(functions, imported);
  if (calls.guard === null || calls.init === null) {
    throw new Error('the module has no SanitizerCoverage guards');
  }
  const [begin, stop] = guardSection(functions, calls);
  const guards = new Array((stop - begin) / 4).fill(null);
  // The functions with guards: those a block can call and the trace see;
  // only their lines are asked for.
  const tracedFunctions = functions.filter((f) => f.code.some((i) => i.op === 'call' && i.arg === calls.guard));
  const traced = new Set(tracedFunctions.map((f) => f.name));
  const addresses = tracedFunctions.flatMap((f) => f.code.map((i) => i.address));
  placeLines(tracedFunctions, await linesOf(addresses), top);
  for (const f of functions) {
    const at = [];
    f.code.forEach((i, k) => {
      if (i.op === 'call' && i.arg === calls.guard) {
        at.push({ at: k, ...operand(f.code, k) });
      }
    });
    const returns = f.code.some((i) => i.op === 'return');
    at.forEach((call, k) => {
      const { constants } = call;
      const address = constants.length === 1 ? constants[0]
        : constants.length === 2 ? constants[0] + constants[1] : NaN;
      const number = (address - begin) / 4;
      if (!Number.isInteger(number) || number < 0 || number >= guards.length || guards[number] !== null) {
        throw new Error(`${f.name} calls a guard at ${address}, not one of the section ${begin}..${stop}`);
      }
      const range = f.code.slice(call.from, k + 1 < at.length ? at[k + 1].from : f.code.length);
      guards[number] = {
        function: f.name,
        entry: k === 0,
        exit: range.some((i) => i.op === 'return') || (!returns && k === at.length - 1),
        ...blockOf(range, { functions, imported, traced, calls }),
      };
    });
  }
  const missing = guards.findIndex((g) => g === null);
  if (missing >= 0) {
    throw new Error(`no call of guard ${missing} was found`);
  }
  if (!guards.some((g) => g.lines.length > 0)) {
    throw new Error('the module has no DWARF lines: it was linked without them');
  }
  return { guards };
}
