// A traced build's run (common/trace.h, read by facts.js) as the pictures
// read it: its records replayed in order as events, each block with the
// function and source lines the build mapped it to (web/trace-map.mjs),
// each comparison with its operator and values, each load and store of
// the memory a harness watches; how many times each line ran; the stack
// of calls at each point; and what went wrong where it cannot be drawn.
// Nothing here works out what a program computes: it only reads what the
// run recorded.
import { say } from './dom.js';

// The operators a comparison can have, and whether it held.
export const tests = {
  '==': (a, b) => a === b,
  '!=': (a, b) => a !== b,
  '<': (a, b) => a < b,
  '>': (a, b) => a > b,
  '<=': (a, b) => a <= b,
  '>=': (a, b) => a >= b,
};
export function comparison(op, a, b) {
  if (!tests[op]) {
    return `${a} compared with ${b}`;
  }
  return `${a} ${op} ${b} is ${tests[op](a, b) ? 'true' : 'false'}`;
}

// Where each event of a run happened: the calls running, each at a piece
// (segment) of its block's code, the pieces cut at its calls
// (web/trace-map.mjs). No block starts where a call returns, so a
// comparison, load or store its callee's last piece cannot hold happened
// back in the caller, in the piece after that call; and the code between
// two calls of a block ran when the second call starts. `resume(frame)` is
// told of each return to a caller's next piece.
function placer(resume) {
  // A frame: its block, the piece of it running, how many of the block's
  // comparisons came before that piece, and how many the piece has made.
  const stack = [];
  const frame = (block) => ({ block, segment: 0, before: 0, seen: 0 });
  const counts = { compare: 'compares', load: 'loads', store: 'stores' };
  const returned = (f) => f.block.exit && f.segment >= f.block.segments.length - 1;
  const back = (announce) => {
    stack.pop();
    const caller = stack.at(-1);
    caller.before += caller.block.segments[caller.segment].compares;
    caller.segment += 1;
    caller.seen = 0;
    if (announce && caller.block.segments[caller.segment]?.lines.length) {
      resume(caller);
    }
  };
  return {
    stack,
    block(block) {
      if (!block) {
        return;
      }
      if (block.entry) {
        while (stack.length > 1 && returned(stack.at(-1)) &&
               !stack.at(-1).block.calls.includes(block.function)) {
          back(true);
        }
        stack.push(frame(block));
        return;
      }
      while (stack.length > 1 && (stack.at(-1).block.function !== block.function || returned(stack.at(-1)))) {
        back(false);
      }
      if (stack.length === 0) {
        stack.push(frame(block));
      } else {
        Object.assign(stack.at(-1), frame(block));
      }
    },
    // Where an event of `kind` happened: its block, the lines of its
    // piece, and for a comparison its number among the block's.
    place(kind) {
      let top = stack.at(-1);
      while (top && stack.length > 1) {
        const piece = top.block.segments[top.segment];
        const room = kind === 'compare' ? top.seen < piece.compares : piece[counts[kind]] > 0;
        if (room || !returned(top)) {
          break;
        }
        back(true);
        top = stack.at(-1);
      }
      if (!top) {
        return null;
      }
      const place = { block: top.block, lines: top.block.segments[top.segment].lines,
                      compare: top.before + top.seen };
      if (kind === 'compare') {
        top.seen += 1;
      }
      return place;
    },
  };
}

// Each record of a trace as an object, in order, handed to `visit`; the
// guard's entry of the map is `block`, and `lines` the lines of the piece
// of code it ran in: a comparison, load or store made after a call
// returned is the caller's, at its lines after the call. A `resume` event
// says that the code after a call ran. Each event's `frames` are the calls
// running, outermost first, each with its `block`: the same objects for as
// long as a call runs, and read at once, since the next event changes them.
// A visit that returns false stops.
const kinds = ['block', 'compare', 'load', 'store'];
export function replay(trace, map, visit) {
  const { records, words } = trace;
  let stopped = false;
  const frames = placer((frame) => {
    const piece = frame.block.segments[frame.segment];
    stopped ||= visit({ kind: 'resume', block: frame.block, lines: piece.lines, frames: frames.stack }) === false;
  });
  for (let at = 0; at < records.length && !stopped; at += words) {
    const kind = kinds[records[at]];
    const guard = records[at + 1];
    const recorded = map.guards[guard] ?? null;
    // A block's lines are those of its code up to its first call; the rest
    // come as `resume` events when each call returns.
    let event = { kind, guard, block: recorded, lines: recorded?.segments[0].lines ?? [], frames: frames.stack };
    const place = kind === 'block' ? null : frames.place(kind);
    if (kind === 'block') {
      frames.block(recorded);
    } else if (place) {
      event = { kind, guard, block: place.block, lines: place.lines, frames: frames.stack };
    }
    if (kind === 'compare') {
      const site = event.block?.compares[place ? place.compare : records[at + 2]];
      Object.assign(event, { site, line: site?.line ?? null, op: site?.op ?? '?',
                             a: records[at + 3] | 0, b: records[at + 4] | 0 });
    } else if (kind === 'load' || kind === 'store') {
      Object.assign(event, { position: records[at + 2], value: records[at + 3] | 0 });
    }
    if (!stopped) {
      stopped = visit(event) === false;
    }
  }
}

// How many times each source line ran: for a line whose code is in more
// than one block, the block that ran most. A Map from "file:line".
export function lineCounts(map, counts) {
  const lines = new Map();
  map.guards.forEach((guard, i) => {
    for (const line of guard.lines) {
      lines.set(line, Math.max(lines.get(line) ?? 0, counts[i] ?? 0));
    }
  });
  return lines;
}

// The line counts of a traced run's answer, worked out once for the page
// and its picture.
export function countsOf(answer, map) {
  answer.lines ??= lineCounts(map, answer.trace.counts);
  return answer.lines;
}

// "file:line" as its parts.
export function place(where) {
  const at = where.lastIndexOf(':');
  return { file: where.slice(0, at), line: Number(where.slice(at + 1)) };
}

// The text of a source file, and of one of its lines, as the page shows
// the file.
export function sourceOf(program, file) {
  return program.sources.find((s) => s.path === file)?.text ?? '';
}
export function sourceLine(program, where) {
  const { file, line } = place(where);
  return sourceOf(program, file).split('\n')[line - 1]?.trim() ?? '';
}

// What a traced run's answer says went wrong, or null.
export function trouble(answer) {
  if (!answer) {
    return 'it was not run';
  }
  if (answer.timeout) {
    return 'it ran too long and was stopped';
  }
  if (answer.error) {
    return answer.error;
  }
  if (answer.trapped !== undefined) {
    return `it stopped: ${answer.trapped}`;
  }
  if (!answer.trace) {
    return 'its run came back with no trace';
  }
  return answer.trace.problem;
}

// Whether a traced run's answer can be drawn. If not, `problem` says why,
// beginning with `what`; if so, it is cleared and `code` shows the run's
// line counts.
export function accepted(answer, map, { problem, code, what }) {
  const wrong = trouble(answer);
  say(problem, wrong ? `${what} could not be traced: ${wrong.replace(/\.$/, '')}.` : null);
  if (!wrong) {
    code.setCounts(countsOf(answer, map));
  }
  return !wrong;
}

// The names a comparison's source line gives its two operands, as
// written (`left`, `arr[left]`, `lead.row`), or null for a literal or an
// expression: found beside the `nth` operator of its kind on the line
// (0 the first).
const name = String.raw`[A-Za-z_][\w.]*(?:\[[\w.]+\])?`;
export function operands(text, op, nth = 0) {
  if (!tests[op]) {
    return [null, null];
  }
  const escaped = op.replace(/[<>=!]/g, (c) => `\\${c}`);
  const pattern = new RegExp(String.raw`(${name}|\d+)?\s*(?<![<>=!])${escaped}(?![<>=])\s*(${name}|\d+)?`, 'g');
  const found = [...text.matchAll(pattern)][nth];
  const named = (word) => (word && !/^\d/.test(word) ? word : null);
  return found ? [named(found[1]), named(found[2])] : [null, null];
}

// Each comparison of a map's as the `nth` of its operator on its line, in
// the order of the code (its blocks are numbered in that order).
function nths(map) {
  const order = new Map();
  const seen = new Map();
  for (const guard of map.guards) {
    for (const site of guard.compares) {
      const key = `${site.line} ${site.op}`;
      order.set(site, seen.get(key) ?? 0);
      seen.set(key, (seen.get(key) ?? 0) + 1);
    }
  }
  return order;
}

// The values each call running has shown so far, by name: every
// comparison's two values, named as its line names them; for an operand
// that reads an array at an index (`arr[left]`), the index too, from the
// position its load read. `seen(event)` takes each event of a replay;
// `of(frame)` is a call's values, in the order first seen.
export function keeper(program, map) {
  const values = new WeakMap();
  const order = nths(map);
  let load = null;
  return {
    seen(event) {
      if (event.kind === 'load') {
        load = event;
      } else if (event.kind === 'compare') {
        const frame = event.frames.at(-1);
        if (!frame) {
          return;
        }
        const known = values.get(frame) ?? new Map();
        values.set(frame, known);
        const text = sourceLine(program, event.line ?? ':0');
        // A test the build made without an operator (a branch on a value
        // against zero) is named by the line's one comparison, if it has one.
        const ops = [...text.matchAll(/(?<![<>=!])(==|!=|<=|>=|<|>)(?![<>=])/g)].map((m) => m[1]);
        const names = tests[event.op] ? operands(text, event.op, order.get(event.site))
          : ops.length === 1 ? operands(text, ops[0]) : [null, null];
        names.forEach((named, i) => {
          if (named) {
            known.set(named, i === 0 ? event.a : event.b);
            const index = /^\w+\[(\w+)\]$/.exec(named);
            if (index && load) {
              known.set(index[1], load.position);
            }
          }
        });
        load = null;
      } else {
        load = null;
      }
    },
    of(frame) {
      return [...(values.get(frame) ?? new Map())].map(([key, value]) => `${key} = ${value}`).join(', ');
    },
  };
}

// A run as the lines it ran, block by block, for a picture that steps
// through it line by line: the first `most` blocks. Each step has the calls
// running at its end, outermost first, each with the values it has shown
// (`keeper`). `also(step, event)` sees every event with the step it is
// part of (null before the first), for a picture's own reading of them.
export function lineSteps(trace, map, program, { most, also = () => {} }) {
  const out = [];
  const values = keeper(program, map);
  let frames = [];
  const close = (step) => {
    if (step) {
      step.stack = frames.map((frame) => ({ function: frame.block.function, values: values.of(frame) }));
    }
  };
  replay(trace, map, (event) => {
    values.seen(event);
    if (event.kind === 'block' || event.kind === 'resume') {
      // A block with no source lines is the compiler's own (errno's
      // thread-local wrapper): not a step of the program's code. The code
      // after a call that returned is a step of its caller's. Blocks one
      // after another on the same lines (the parts of a line's && and ||)
      // are one step.
      const last = out.at(-1);
      if (out.length === most || !event.lines.length ||
          (last?.function === event.block.function && last.lines.join() === event.lines.join())) {
        frames = event.lines.length && out.length < most ? [...event.frames] : frames;
        return out.length < most;
      }
      close(last);
      out.push({ lines: event.lines, compares: [], function: event.block.function });
    } else if (event.kind === 'compare' && out.length) {
      out.at(-1).compares.push(`line ${place(event.line ?? ':0').line}: ${comparison(event.op, event.a, event.b)}`);
    }
    frames = [...event.frames];
    also(out.at(-1) ?? null, event);
    return true;
  });
  close(out.at(-1));
  return out.map((step) => {
    const first = step.lines[0] ?? ':0';
    const { line } = place(first);
    const more = step.lines.slice(1).map((where) => place(where).line);
    step.text = `${step.function}, line ${line}${more.length ? `, then ${more.join(', ')}` : ''}: ` +
      `${sourceLine(program, first)}` +
      (step.compares.length ? ` (${step.compares.join('; ')})` : '');
    return step;
  });
}
