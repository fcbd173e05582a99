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
// says that the code after a call ran. A visit that returns false stops.
const kinds = ['block', 'compare', 'load', 'store'];
export function replay(trace, map, visit) {
  const { records, words } = trace;
  let stopped = false;
  const frames = placer((frame) => {
    const piece = frame.block.segments[frame.segment];
    stopped ||= visit({ kind: 'resume', block: frame.block, lines: piece.lines }) === false;
  });
  for (let at = 0; at < records.length && !stopped; at += words) {
    const kind = kinds[records[at]];
    const guard = records[at + 1];
    const recorded = map.guards[guard] ?? null;
    // A block's lines are those of its code up to its first call; the rest
    // come as `resume` events when each call returns.
    let event = { kind, guard, block: recorded, lines: recorded?.segments[0].lines ?? [] };
    const place = kind === 'block' ? null : frames.place(kind);
    if (kind === 'block') {
      frames.block(recorded);
    } else if (place) {
      event = { kind, guard, block: place.block, lines: place.lines };
    }
    if (kind === 'compare') {
      const site = event.block?.compares[place ? place.compare : records[at + 2]];
      Object.assign(event, { line: site?.line ?? null, op: site?.op ?? '?',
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

// The stack of calls at each point of a run, from its blocks: a function's
// first block is a call; after its returning block, the frame goes once a
// block of another frame runs (a call its returning block makes aside).
export function frames() {
  const stack = [];
  return {
    stack,
    block(block) {
      if (!block) {
        return;
      }
      if (block.entry) {
        while (stack.length && stack.at(-1).returning &&
               !stack.at(-1).calls.includes(block.function)) {
          stack.pop();
        }
        stack.push({ function: block.function, returning: false, calls: [], lines: [] });
      } else {
        while (stack.length && (stack.at(-1).function !== block.function ||
                                stack.at(-1).returning)) {
          stack.pop();
        }
      }
      const top = stack.at(-1);
      if (top) {
        top.lines = block.lines;
      }
      if (top && block.exit) {
        top.returning = true;
        top.calls = block.calls;
      }
    },
  };
}

// A run as the lines it ran, block by block, for a picture that steps
// through it line by line: the first `most` blocks.
export function lineSteps(trace, map, program, most) {
  const out = [];
  replay(trace, map, (event) => {
    if (event.kind === 'block' || event.kind === 'resume') {
      // A block with no source lines is the compiler's own (errno's
      // thread-local wrapper): not a step of the program's code. The code
      // after a call that returned is a step of its caller's. Blocks one
      // after another on the same lines (the parts of a line's && and ||)
      // are one step.
      const last = out.at(-1);
      if (out.length === most || !event.lines.length ||
          (last?.function === event.block.function && last.lines.join() === event.lines.join())) {
        return out.length < most;
      }
      out.push({ lines: event.lines, compares: [], function: event.block.function });
    } else if (event.kind === 'compare' && out.length) {
      out.at(-1).compares.push(`line ${place(event.line ?? ':0').line}: ${comparison(event.op, event.a, event.b)}`);
    }
    return true;
  });
  return out.map((step) => {
    const first = step.lines[0] ?? ':0';
    const { line } = place(first);
    const more = step.lines.slice(1).map((where) => place(where).line);
    const text = `${step.function}, line ${line}${more.length ? `, then ${more.join(', ')}` : ''}: ` +
      `${sourceLine(program, first)}` +
      (step.compares.length ? ` (${step.compares.join('; ')})` : '');
    return { ...step, text };
  });
}
