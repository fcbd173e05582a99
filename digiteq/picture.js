// digiteq's picture: the search's shape (how many times each line of
// main.cpp ran, from its traced build), the solutions it wrote as
// fractions, and the run line by line: its first placements, or those
// around any solution, from the traced build run again with its records
// kept from there (common/trace.h's window).
import { button, element, number, problemBox, say } from '../web/dom.js';
import { callsBeside, codeBeside } from '../web/source-view.js';
import { linked, numberBox, stepper } from '../web/stepper.js';
import { accepted, countsOf, lineSteps, operands, place, sourceLine, sourceOf, tests } from '../web/trace-run.js';

const decoder = new TextDecoder();

// A fraction in lowest terms, to explain a line the program wrote.
function gcd(a, b) {
  return b === 0 ? a : gcd(b, a % b);
}
function lowest(a, b) {
  const g = gcd(a, b);
  return b / g === 1 ? String(a / g) : `${a / g}/${b / g}`;
}

// How many times each line of main.cpp ran, as a table, and the search's
// shape said in words; the number of blocks the run entered.
function shapeOf(shape, summary, program, answer, map, solutions) {
  const counts = countsOf(answer, map);
  const main = program.sources[0].path;
  // Each line of main.cpp's code, with how many times it ran; a line
  // of only a closing brace (where each loop counts its digit on) aside.
  const rows = [];
  sourceOf(program, main).split('\n').forEach((code, i) => {
    const count = counts.get(`${main}:${i + 1}`);
    if (count !== undefined && code.trim() !== '}') {
      rows.push({ line: i + 1, code: code.trim(), count });
    }
  });
  const compares = new Map();
  map.guards.forEach((guard) => guard.compares.forEach((site) => {
    if (site.line?.startsWith(`${main}:`)) {
      compares.set(place(site.line).line, site.op);
    }
  }));
  shape.replaceChildren(
    element('caption', {}, 'How many times each line of main.cpp ran: the tests of the ' +
            'nine loops, each digit tested against those placed and each one refused ' +
            '(continue), and the exact test'),
    element('tr', {}, ...['line', 'code', 'ran'].map((h) => element('th', { scope: 'col' }, h))),
    ...rows.map((row) => element('tr', {},
      element('td', {}, String(row.line)), element('td', { class: 'code' }, element('code', {}, row.code)),
      element('td', {}, number(row.count)))));
  const last = Math.max(...compares.keys());
  const deepest = rows.find((row) => row.line === last);
  // Without watched memory, an event is a block entered or a comparison.
  const { events } = answer.trace;
  const blocks = answer.trace.counts.reduce((sum, count) => sum + count, 0);
  summary.textContent = `The traced run counted ${number(events)} events: each of the ` +
    `${number(blocks)} blocks of code it entered and each of the ${number(events - blocks)} ` +
    'comparisons it made. ' +
    (deepest ? `Its last comparison, on line ${deepest.line}, the exact test, ran ` +
               `${number(deepest.count)} times, once for each full placement, and held ` +
               `${solutions} times.` : '');
  return blocks;
}

// Where the run is read: the nine loops' tests (main.cpp's `for` lines
// with a comparison, outermost first), the exact test (its last
// comparison), and the block that writes a solution (the first after it).
function landmarks(program, map) {
  const main = program.sources[0].path;
  const loops = new Map();
  let exact = 0;
  map.guards.forEach((guard) => guard.compares.forEach((site) => {
    if (site.line?.startsWith(`${main}:`)) {
      const { line } = place(site.line);
      exact = Math.max(exact, line);
      if (sourceLine(program, site.line).startsWith('for (')) {
        loops.set(site.line, operands(sourceLine(program, site.line), site.op)[0]);
      }
    }
  }));
  const after = map.guards
    .map((guard, i) => ({ i, line: guard.lines[0] && guard.lines[0].startsWith(`${main}:`) ? place(guard.lines[0]).line : 0 }))
    .filter(({ line }) => line > exact).sort((x, y) => x.line - y.line);
  const order = [...loops.keys()].sort((x, y) => place(x).line - place(y).line);
  return { loops: order.map((line) => ({ line, name: loops.get(line) })), solution: after[0]?.i ?? -1 };
}

// The run's steps, each with the loops running at its end, outermost
// first, and the digit each has reached: a loop's test sets its digit and
// ends the loops inside it; one that failed has ended. The step that
// enters the solution's block is marked.
function stepsOf(answer, map, program, marks) {
  const levels = [];
  const also = (step, event) => {
    if (event.kind === 'compare') {
      const level = marks.loops.findIndex((loop) => loop.line === event.line);
      if (level >= 0) {
        levels.length = level;
        if (tests[event.op]?.(event.a, event.b)) {
          levels[level] = `${marks.loops[level].name} = ${event.a}`;
        }
      }
    } else if (event.kind === 'block' && event.guard === marks.solution && step) {
      step.solution = true;
    }
    if (step) {
      step.levels = [...levels];
    }
  };
  return lineSteps(answer.trace, map, program, { most: 2000, also });
}

// The box and buttons that step around a solution: `around(k)` runs the
// traced build again to the k-th.
function solutionControl(around) {
  const state = { count: 0, shown: 0 };
  const solution = numberBox({ id: 'digiteq-solution', label: 'Step around solution', noun: 'solution',
                               count: () => state.count, to: around });
  const { box, note, take: to } = solution;
  box.value = '1';
  const buttons = [button('Previous solution', () => to(state.shown - 1)),
                   button('Next solution', () => to(state.shown + 1)),
                   button('The first placements', () => around(0))];
  [box, ...buttons].forEach((control) => control.setAttribute('disabled', ''));
  const controls = element('div', { class: 'controls', role: 'group', 'aria-label': 'Steps around a solution' },
                           solution.label, box, ...buttons);
  return {
    controls,
    note,
    state,
    enable(count) {
      state.count = count;
      box.max = String(count);
      for (const control of [box, ...buttons]) {
        control.disabled = count === 0;
      }
    },
  };
}

// The run's stepper, with the source beside it, the calls running and the
// loops running; a link to a step names the solution it is around.
function runStepper(run, program) {
  const code = codeBeside(program);
  const calls = callsBeside();
  const loops = callsBeside('Loops running, with the digit each has reached');
  loops.box.classList.add('loops');
  const steps$ = stepper({ id: 'digiteq-lines', label: 'The run, line by line', describe: (k) => run.steps[k].text,
                           lines: (k) => run.steps[k].lines,
                           kinds: [{ name: 'solution found', is: (k) => Boolean(run.steps[k].solution) }],
                           extra: () => (run.window ? { 'digiteq-solution': String(run.window) } : {}),
                           linkable: () => run.wanted === 0,
                           draw: (k) => {
                             code.show(run.steps[k].lines);
                             calls.show(run.steps[k].stack);
                             loops.show(run.steps[k].levels.map((level) => ({ function: `for ${level[0]}`, values: level })));
                           } });
  code.toLine = steps$.toLine;
  return { steps$, code, calls, loops };
}

// The lines digiteq wrote, each as its fractions adding up to 10, those
// with both fractions whole shaded; how many it wrote.
function fractions(list, text, answer, container) {
  const lines = decoder.decode(answer.out).split('\n')
    .filter((line) => /^\d+ \d+ \d+ \d+ \d+$/.test(line));
  let whole = 0;
  list.replaceChildren(...lines.map((line) => {
    const [a, b, c, def, ghi] = line.split(' ').map(Number);
    const both = b % c === 0 && def % ghi === 0;
    whole += both ? 1 : 0;
    // The sum, exactly: (a·c·ghi + b·ghi + def·c) / (c·ghi).
    const top = a * c * ghi + b * ghi + def * c;
    const bottom = c * ghi;
    return element('li', { class: both ? 'whole' : '' },
      `${a} + ${b}/${c} + ${def}/${ghi} = ${a} + ${lowest(b, c)} + ${lowest(def, ghi)} = ${lowest(top, bottom)}` +
      (both ? ' (both fractions whole)' : ''));
  }));
  text.textContent = `The ${lines.length} lines digiteq wrote, each A B C DEF GHI, as ` +
    'A + B/C + DEF/GHI with each fraction also in lowest terms, adding up exactly. ' +
    `The ${whole} shaded ones have both fractions whole.`;
  container.dataset.whole = String(whole);
  return lines.length;
}

export function picture({ container, program, traced }) {
  const shape = element('table', { class: 'shape' });
  const problem = problemBox();
  const text = element('p');
  const list = element('ol', { class: 'solutions' });
  const run = { steps: [], marks: null, map: null, answer: null, solutions: [], window: 0,
                wanted: Number(linked().get('digiteq-solution')) || 0 };
  const { steps$, code, calls, loops } = runStepper(run, program);
  const summary = element('p', { class: 'about' });
  const limit = element('p', { class: 'limit', 'aria-live': 'polite' });
  // Steps from the run's start (k 0), or around its k-th solution, which
  // the run found at event marks[k - 1].
  const around = async (k) => {
    const found = run.solutions[k - 1];
    const first = k === 0 ? 0 : Math.max(0, found - 1000);
    limit.textContent = k === 0 ? '' : `Running the traced build again to solution ${k}…`;
    const answer = k === 0 ? run.answer : await traced({ input: new Uint8Array(), window: { first, mark: run.marks.solution } });
    if (answer.replaced || !accepted(answer, run.map, { problem, code, what: 'The run' })) {
      return;
    }
    run.window = k;
    run.wanted = 0;
    choose.state.shown = k;
    run.steps = stepsOf(answer, run.map, program, run.marks);
    const at = Math.max(0, run.steps.findIndex((step) => step.solution));
    limit.textContent = k === 0
      ? `The steps are the run's first ${number(run.steps.length)} blocks of code: they show the search ` +
        `begin. To see one found, step around a solution.`
      : `The steps are ${number(run.steps.length)} blocks of code around solution ${k} of ` +
        `${run.solutions.length}, which the run found at its event ${number(found)} of ` +
        `${number(answer.trace.events)}; step ${number(at + 1)} writes it.`;
    steps$.reset(run.steps.length, k === 0 ? 0 : at);
  };
  const choose = solutionControl(around);
  container.append(
    element('h3', {}, 'The search\'s shape'), problem, summary, shape,
    element('h3', {}, 'The run, line by line'), choose.controls, choose.note, limit, steps$.box,
    element('div', { class: 'split' }, element('div', {}, calls.box, loops.box), code.box), steps$.details,
    element('h3', {}, 'Each solution, as fractions'), text, list);
  return {
    async update(answer, tracedAnswer, map) {
      const written = fractions(list, text, answer, container);
      if (!accepted(tracedAnswer, map, { problem, code, what: 'The run' })) {
        return;
      }
      Object.assign(run, { map, answer: tracedAnswer, marks: landmarks(program, map) });
      shapeOf(shape, summary, program, tracedAnswer, map, written);
      if (run.wanted === 0) {
        await around(0);
      }
      // Where each solution was found: the traced build run again, noting
      // each entry of the block that writes one.
      choose.note.textContent = 'Finding where the run found each solution…';
      const marked = await traced({ input: new Uint8Array(), window: { first: 0, mark: run.marks.solution } });
      if (marked.replaced) {
        return;
      }
      const wrong = marked.error ?? (marked.trace ? null : 'its run came back with no trace');
      choose.note.textContent = '';
      say(problem, wrong ? `The solutions could not be found in the run: ${wrong}.` : null);
      run.solutions = wrong ? [] : marked.trace.marks;
      choose.enable(run.solutions.length);
      container.dataset.solutionsFound = String(run.solutions.length);
      if (run.wanted > 0) {
        await around(Math.min(run.wanted, run.solutions.length));
      }
    },
  };
}
