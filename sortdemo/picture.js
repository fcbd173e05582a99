// sortdemo's picture: the list as numbered boxes, and quicksort's run on
// it, step by step, from the traced build: each comparison with its values
// and the position it read, each exchange, and the calls as a stack. A
// list of one's own is sorted by the traced build's harness.
import { button, counted, element, problemBox, say } from '../web/dom.js';
import { codeBeside } from '../web/source-view.js';
import { linked, stepper } from '../web/stepper.js';
import { accepted, comparison, keeper, place, replay } from '../web/trace-run.js';

// An exchange, from swap's two stores: named with its caller and the
// caller's line that called it.
function exchange(frames, labels, block, pending, values) {
  const caller = frames.at(-2);
  const from = caller ? labels.get(caller) : null;
  // The call is on the first line of the piece of its caller running.
  const lines = caller?.block.segments[caller.segment].lines ?? [];
  const line = lines.length ? place(lines[0]).line : null;
  return `${block.function}, called from ${from ?? 'its caller'}` +
    `${line ? ` at line ${line}` : ''}: ` +
    `exchange positions ${pending[0]} and ${pending[1]}: ${values.join(' ')}`;
}

// The steps of a traced sort: its first stores are the list itself.
function stepsOf(answer, map, program) {
  const values = [];
  const out = [];
  const shown = keeper(program, map);
  let frames = [];
  const labels = new Map();
  let markers = {};
  let lastLoad = null;
  let pending = [];
  let started = false;
  const ranges = new Map();
  const snapshot = (text, more = {}) => {
    const first = frames.findIndex((f) => f.block.function === 'quicksort');
    const stack = frames.slice(Math.max(0, first)).map((f) => labels.get(f) ?? f.block.function);
    const range = ranges.get(frames.filter((f) => labels.has(f)).at(-1)) ?? null;
    const top = frames.filter((f) => labels.has(f)).at(-1);
    out.push({ text, values: [...values], stack, range, markers: { ...markers },
               lines: more.lines ?? [], known: top ? { label: labels.get(top), values: shown.of(top) } : null, ...more });
  };
  const compared = (event) => {
    const frame = frames.at(-1);
    if (frame && !labels.has(frame)) {
      labels.set(frame, `${frame.block.function} ${event.a}..${event.b}`);
      ranges.set(frame, [event.a, event.b]);
    }
    const line = place(event.line ?? ':0').line;
    if (lastLoad !== null) {
      markers[`line ${line}`] = lastLoad;
    }
    const depth = frames.filter((f) => f.block.function === 'quicksort').length;
    snapshot(`line ${line}, in ${labels.get(frame) ?? 'the program'} (depth ${depth}): ` +
             `${comparison(event.op, event.a, event.b)}`, { lines: [event.line] });
  };
  replay(answer.trace, map, (event) => {
    shown.seen(event);
    frames = event.frames;
    if (event.kind === 'block') {
      // Each call reads its own positions: the marks start again.
      if (event.block?.entry && event.block.function !== 'swap') {
        markers = {};
      }
      started ||= event.block?.function === 'quicksort';
      lastLoad = null;
      // The sort is over once no call of quicksort is running.
      return !started || frames.some((f) => f.block.function === 'quicksort');
    }
    if (event.kind === 'store') {
      values[event.position] = event.value;
      if (started && pending.push(event.position) === 2) {
        snapshot(exchange(frames, labels, event.block, pending, values),
                 { exchanged: pending, lines: event.block.lines });
        pending = [];
      }
    } else if (event.kind === 'load') {
      lastLoad = event.position;
    } else if (event.kind === 'compare') {
      compared(event);
      lastLoad = null;
    }
    return true;
  });
  return out;
}

// The list typed: its integers, or what is wrong with it.
function parse(text, capacity) {
  const words = text.split(/[\s,]+/).filter((word) => word !== '');
  if (words.length === 0) {
    return 'Type at least one integer.';
  }
  if (capacity !== null && words.length > capacity) {
    return `That is ${words.length} numbers: the traced build takes at most ${capacity}.`;
  }
  const values = [];
  for (const word of words) {
    if (!/^[+-]?[0-9]+$/.test(word)) {
      return `"${word}" is not an integer.`;
    }
    const value = Number(word);
    if (!Number.isSafeInteger(value) || value < -2147483648 || value > 2147483647) {
      return `${word} does not fit in 32 bits (-2147483648 to 2147483647).`;
    }
    values.push(value);
  }
  return values;
}

// Step `step` drawn: the boxes, the marks over them, the stack and the
// lines running.
function drawStep(step, { cells, stackList, known, code }) {
  cells.replaceChildren(...step.values.map((value, j) => {
    const classes = ['cell'];
    classes.push(step.range && j >= step.range[0] && j <= step.range[1] ? 'range' : 'out');
    if (step.exchanged?.includes(j)) {
      classes.push('moved');
    }
    const marks = Object.entries(step.markers).filter(([, p]) => p === j).map(([line]) => line);
    return element('span', { class: classes.join(' ') },
      element('span', { class: 'index' }, String(j)),
      element('span', { class: 'value' }, String(value)),
      element('span', { class: 'marker' }, marks.join(' ')));
  }));
  cells.setAttribute('aria-label', `The list: ${step.values.join(' ')}`);
  stackList.replaceChildren(...step.stack.map((frame) => element('li', {}, frame)));
  known.textContent = step.known?.values ? `The values ${step.known.label} has compared: ${step.known.values}.` : '';
  code.show(step.lines);
}

// The form for a list of one's own; `sort(values)` sorts one, `again()`
// brings back the demonstration's, `shown()` is the list the steps are of.
function listForm(entry, problem, { sort, again, capacity, shown }) {
  const form = element('form', { class: 'list-form' },
    element('label', { for: 'sortdemo-list' },
            'A list to sort: integers between blanks or commas'),
    entry, element('button', { type: 'submit' }, 'Sort this list'),
    button('The demonstration data', again));
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const values = parse(entry.value, capacity());
    if (typeof values === 'string') {
      say(problem, `${values} The steps below are still those of the list sorted before: ` +
                   `${shown().join(' ')}.`);
    } else {
      sort(values);
    }
  });
  return form;
}

// What a step is drawn on: the boxes, the calls running, the values the
// call running has compared, the source.
function partsOf(program) {
  return {
    cells: element('div', { class: 'cells', role: 'img', 'aria-label': '' }),
    stackList: element('ol', { class: 'stack', 'aria-label': 'The calls running, outermost first' }),
    known: element('p', { class: 'values' }),
    code: codeBeside(program),
  };
}

// The sort's stepper: its exchanges a kind to jump between, and a link to
// a step naming the list sorted where it is not the demonstration's.
function sortStepper(run, parts) {
  const steps$ = stepper({ id: 'sortdemo-steps', label: 'The sort', describe: (k) => run.steps[k].text,
                           draw: (k) => drawStep(run.steps[k], parts), lines: (k) => run.steps[k].lines,
                           kinds: [{ name: 'exchange', is: (k) => Boolean(run.steps[k].exchanged) }],
                           extra: () => (run.list ? { 'sortdemo-list': run.list.join(',') } : {}),
                           linkable: () => run.wanted === null || run.list !== null });
  parts.code.toLine = steps$.toLine;
  return steps$;
}

export function picture({ container, program, traced }) {
  const entry = element('input', {
    class: 'list-input', type: 'text', spellcheck: 'false', autocomplete: 'off',
    id: 'sortdemo-list',
  });
  const problem = problemBox();
  const about = element('p', { class: 'about' });
  const parts = partsOf(program);
  // The list sorted, where it is not the demonstration's; the list a link
  // to a step names, until it is sorted.
  const run = { steps: [], demonstration: [], capacity: null, map: null, answer: null, list: null,
                wanted: linked().get('sortdemo-list') };
  const steps$ = sortStepper(run, parts);
  const show = (answer) => {
    if (!accepted(answer, run.map, { problem, code: parts.code, what: 'The sort' })) {
      return false;
    }
    run.steps = stepsOf(answer, run.map, program);
    run.capacity = answer.constants?.sortCapacity ?? run.capacity;
    const compares = run.steps.filter((s) => !s.exchanged).length;
    const exchanges = run.steps.length - compares;
    about.textContent = `${counted(run.steps.length, 'step')}: ${counted(compares, 'comparison')} and ` +
      `${counted(exchanges, 'exchange')}, from the run of sortdemo's own quicksort, partition ` +
      'and swap, built with the compiler\'s tracing.';
    steps$.reset(run.steps.length);
    container.dataset.steps = String(run.steps.length);
    return true;
  };
  const form = listForm(entry, problem, {
    capacity: () => run.capacity,
    shown: () => run.steps[0]?.values ?? [],
    again: () => {
      entry.value = run.demonstration.join(' ');
      if (run.answer) {
        run.list = null;
        show(run.answer);
      }
    },
    sort: async (values) => {
      const answer = await traced({ numbers: values });
      if (!answer.replaced) {
        run.list = values;
        if (!show(answer)) {
          run.list = null;
        }
      }
    },
  });
  container.append(
    element('h3', {}, 'The sort, step by step'),
    element('p', {}, 'Quicksort as sortdemo runs it, on the numbers of its main.cpp or on a ' +
            'list of your own: each comparison partition and quicksort make, with its two ' +
            'values; each exchange; the calls running. Boxes are numbered by position; blue ' +
            'ones are the range of the call running, red the two just exchanged; a line ' +
            'number over a box marks the position that line\'s comparison read.'),
    form, problem, about, steps$.box, parts.cells,
    element('div', { class: 'split' },
            element('div', {}, element('h4', {}, 'Calls running'), parts.stackList, parts.known),
            parts.code.box),
    steps$.details);
  return {
    update(answer, tracedAnswer, map) {
      run.map = map;
      if (show(tracedAnswer)) {
        run.answer = tracedAnswer;
        run.demonstration = run.steps[0]?.values ?? [];
        entry.value = run.demonstration.join(' ');
        // A link to a step of a list of one's own: that list sorted first.
        if (run.wanted !== null) {
          entry.value = run.wanted.replaceAll(',', ' ');
          run.wanted = null;
          form.requestSubmit();
        }
      }
    },
  };
}
