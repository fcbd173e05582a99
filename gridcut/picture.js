// gridcut's picture: the search stepped, from the marks its traced build
// set, read and cleared; and every distinct cut drawn with its two pieces,
// from its explainer (explain.cpp).
import { element, number, problemBox, svg } from '../web/dom.js';
import { callsBeside, codeBeside } from '../web/source-view.js';
import { numberBox, stepper } from '../web/stepper.js';
import { accepted, place, replay, tests } from '../web/trace-run.js';
import { cutsPart } from './cuts.js';

const decoder = new TextDecoder();
const cell = 40;
const pad = 14;
// Room above and to the left for the row and column numbers.
const margin = pad + 16;
const at = (k) => margin + k * cell;

// A point of the lattice by its number, as the page says it (row, column)
// and where it is drawn.
const lattice = (side) => ({
  point: (p) => `(${Math.floor(p / side)}, ${p % side})`,
  xy: (p) => [at(p % side), at(Math.floor(p / side))],
});

// The row numbers down the left and the column numbers along the top, by
// which a point such as (0, 3) is found.
function numbers(drawing, side) {
  for (let k = 0; k < side; k += 1) {
    drawing.append(
      svg('text', { x: at(k), y: 12, 'text-anchor': 'middle', 'font-size': 12, fill: 'currentColor',
                    'data-column': String(k) }, String(k)),
      svg('text', { x: 8, y: at(k) + 4, 'text-anchor': 'middle', 'font-size': 12, fill: 'currentColor',
                    'data-row': String(k) }, String(k)));
  }
}

// Step `step` of the search drawn on `drawing`: the path so far, each
// point marked or not, a refused point ringed, the lead and the mirror.
function drawSearch(drawing, step, side) {
  const { xy } = lattice(side);
  const size = (side - 1) * cell + pad + margin;
  drawing.setAttribute('viewBox', `0 0 ${size} ${size}`);
  drawing.setAttribute('width', String(size));
  drawing.setAttribute('height', String(size));
  drawing.replaceChildren();
  numbers(drawing, side);
  const path = [...step.mirrors].reverse().concat(step.centre ?? [], step.leads);
  if (path.length > 1) {
    drawing.append(svg('polyline', { points: path.map((p) => xy(p).join(',')).join(' '),
                                     fill: 'none', stroke: 'var(--cut)', 'stroke-width': 4 }));
  }
  for (let p = 0; p < side * side; p += 1) {
    const [x, y] = xy(p);
    drawing.append(svg('circle', { cx: x, cy: y, r: step.marks[p] ? 5 : 2.5,
                                   fill: step.marks[p] ? 'var(--cut)' : 'var(--dot)' }));
  }
  if (step.refused !== undefined) {
    const [x, y] = xy(step.refused);
    drawing.append(svg('circle', { cx: x, cy: y, r: 9, fill: 'none', stroke: 'var(--refused)', 'stroke-width': 3 }));
  }
  if (step.leads.length) {
    const [lx, ly] = xy(step.leads.at(-1));
    const [mx, my] = xy(step.mirrors.at(-1));
    drawing.append(svg('circle', { cx: lx, cy: ly, r: 7, fill: 'var(--lead)' }));
    drawing.append(svg('circle', { cx: mx, cy: my, r: 7, fill: 'var(--mirror)' }));
  }
}

// The marks set or cleared since the last block, as one step of the
// search: the centre marked, a step out, or a step back.
function settled(search, placing, lines) {
  const { point } = lattice(search.side);
  const set = placing.filter((s) => s.value !== 0).map((s) => s.position);
  const cleared = placing.filter((s) => s.value === 0).map((s) => s.position);
  if (set.length === 1 && search.leads.length === 0 && cleared.length === 0) {
    [search.centre] = set;
    search.add(`the centre ${point(set[0])} marked`, lines);
  } else if (set.length === 2) {
    search.leads.push(set[0]);
    search.mirrors.push(set[1]);
    const n = search.leads.length;
    search.add(`the lead steps to ${point(set[0])}, the mirror to ${point(set[1])} ` +
               `(${n} step${n === 1 ? '' : 's'} each way)`, lines);
  } else if (cleared.length === 2) {
    search.leads.pop();
    search.mirrors.pop();
    search.add(`back: ${point(cleared[0])} and ${point(cleared[1])} cleared`, lines);
  }
}

// The calls running, outermost first: each call of dfs with its lead and
// mirror points, the centre for the first and then the points each step
// marked, which the next call takes.
function callsOf(frames, search) {
  const { point } = lattice(search.side);
  let depth = 0;
  return frames.map((frame) => {
    const name = frame.block.function;
    if (name !== 'dfs') {
      return { function: name };
    }
    depth += 1;
    const lead = depth === 1 ? search.centre : search.leads[depth - 2];
    const mirror = depth === 1 ? search.centre : search.mirrors[depth - 2];
    return { function: name, values: lead === undefined || lead === null ? '' : `lead ${point(lead)}, mirror ${point(mirror)}` };
  });
}

// The steps of the traced search, and what it counted: its calls of dfs,
// its refused steps and its walks, with the step of each walk.
function stepsOf(answer, map, side) {
  const { point } = lattice(side);
  const marks = new Array(side * side).fill(0);
  const search = { side, leads: [], mirrors: [], centre: null, out: [], walkSteps: [],
                   walks: 0, calls: 0, refused: 0 };
  let frames = [];
  search.add = (text, lines, more = {}) => search.out.push({
    text, marks: [...marks], leads: [...search.leads], mirrors: [...search.mirrors],
    centre: search.centre, lines, stack: callsOf(frames, search), ...more,
  });
  let placing = [];
  let placingLines = [];
  let lastLoad = null;
  replay(answer.trace, map, (event) => {
    if (event.kind === 'block') {
      settled(search, placing, placingLines);
      placing = [];
      lastLoad = null;
      const entered = event.block?.entry ? event.block.function : null;
      search.calls += entered === 'dfs' ? 1 : 0;
      if (entered === 'walked') {
        frames = [...event.frames];
        search.walks += 1;
        search.walkSteps.push(search.out.length);
        search.add(`walk ${number(search.walks)} completed: the lead is on the border at ` +
                   `${point(search.leads.at(-1))}`, event.lines);
      }
    } else if (event.kind === 'store') {
      marks[event.position] = event.value;
      placing.push(event);
      placingLines = event.lines;
    } else if (event.kind === 'load') {
      lastLoad = event;
    } else if (event.kind === 'compare' && lastLoad && tests[event.op]?.(event.a, event.b)) {
      search.refused += 1;
      search.add(`the lead cannot step onto ${point(lastLoad.position)}: it is marked ` +
                 `(line ${place(event.line).line}: ${event.a} ${event.op} ${event.b})`, event.lines,
                 { refused: lastLoad.position });
      lastLoad = null;
    }
    frames = [...event.frames];
  });
  settled(search, placing, placingLines);
  return search;
}

// The box that jumps to a walk's step.
function walkControl(search, walkSteps) {
  const walk = numberBox({ id: 'gridcut-walk', label: 'Go to walk', noun: 'walk', noteClass: 'note walk',
                           count: () => walkSteps().length, to: (k) => search.go(walkSteps()[k - 1]) });
  const controls = element('div', { class: 'controls', role: 'group', 'aria-label': 'Walks' },
                           walk.label, walk.box);
  return { walkBox: walk.box, controls, walkNote: walk.note };
}

export function picture({ container, program, explain }) {
  const problem = problemBox();
  const about = element('p', { class: 'about' });
  const drawing = svg('svg', { 'aria-hidden': 'true' });
  const code = codeBeside(program);
  const calls = callsBeside();
  const run = { steps: [], walkSteps: [], side: 7 };
  const kinds = [
    { name: 'walk completed', is: (k) => run.steps[k].text.startsWith('walk ') },
    { name: 'refused step', is: (k) => run.steps[k].refused !== undefined },
    { name: 'step back', is: (k) => run.steps[k].text.startsWith('back:') },
  ];
  const search = stepper({ id: 'gridcut-search', label: 'The search', describe: (k) => run.steps[k].text, kinds,
                           lines: (k) => run.steps[k].lines,
                           draw: (k) => {
                             drawSearch(drawing, run.steps[k], run.side);
                             code.show(run.steps[k].lines);
                             calls.show(run.steps[k].stack);
                             container.dataset.searchStep = String(k + 1);
                           } });
  code.toLine = search.toLine;
  const walk = walkControl(search, () => run.walkSteps);
  const searchText = element('p', { class: 'searched' });
  container.append(
    element('h3', {}, 'The search, step by step'),
    element('p', {}, 'gridcut\'s depth-first search as it ran: the lead point (filled, ' +
            'dark) steps from the centre and the mirror point (filled, light) takes the ' +
            'opposite step; a ring marks a point the lead could not step onto because it ' +
            'was marked. A point is named (row, column), numbered from 0 at the top left ' +
            'as along the edges. Every step comes from the marks the program set, read and ' +
            'cleared, recorded by its traced build.'),
    problem, searchText, search.box, walk.controls, walk.walkNote,
    element('div', { class: 'split' }, drawing, calls.box, code.box),
    search.details,
    about);
  const cuts = cutsPart(container, explain);
  container.append(cuts.problem, cuts.part);

  return {
    update(answer, tracedAnswer, map) {
      if (!accepted(tracedAnswer, map, { problem, code, what: 'The search' })) {
        return;
      }
      run.side = tracedAnswer.constants?.gridSide ?? run.side;
      const made = stepsOf(tracedAnswer, map, run.side);
      run.steps = made.out;
      run.walkSteps = made.walkSteps;
      walk.walkBox.max = String(made.walks);
      walk.walkBox.value = '1';
      const printed = decoder.decode(answer.out).trim();
      searchText.textContent = `The search called dfs ${number(made.calls)} times; ` +
        `${number(made.refused)} steps were refused onto a marked point; ` +
        `${number(made.walks)} walks reached the border. gridcut printed ${printed}.`;
      about.textContent = 'Each cut is completed twice, once from each of its halves, and ' +
        'a quarter-turn pairs the cuts that begin with a vertical step with those that ' +
        `begin with a horizontal one: so the program divides its walks by four and ` +
        `prints ${printed}.`;
      search.reset(run.steps.length);
      container.dataset.searchSteps = String(run.steps.length);
    },
  };
}
