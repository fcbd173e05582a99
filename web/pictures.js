// What each program does, drawn from its traced build's run (common/trace.h,
// read by facts.js) and from its output: each comparison with its values,
// each load and store of the memory the harness watches, each block of
// code that ran, with the source lines the build mapped it to
// (web/trace-map.mjs). Nothing here works out what a program computes:
// the pictures only lay out what the run recorded. Every picture has a
// text alternative that says the same.

const svgNS = 'http://www.w3.org/2000/svg';

export function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    node.setAttribute(key, value);
  }
  node.append(...children);
  return node;
}

// An SVG element. A colour given as var(--name) is set as a style, where
// CSS's variables (and so the dark scheme's colours) apply.
function svg(tag, attributes = {}, text = null) {
  const node = document.createElementNS(svgNS, tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (String(value).startsWith('var(')) {
      node.style.setProperty(key, value);
    } else {
      node.setAttribute(key, value);
    }
  }
  if (text !== null) {
    node.textContent = text;
  }
  return node;
}

function button(text, action, attributes = {}) {
  const b = element('button', { type: 'button', ...attributes }, text);
  b.addEventListener('click', action);
  return b;
}

const number = (n) => n.toLocaleString('en-US');
const decoder = new TextDecoder();

// The operators a comparison can have, and whether it held.
const tests = {
  '==': (a, b) => a === b,
  '!=': (a, b) => a !== b,
  '<': (a, b) => a < b,
  '>': (a, b) => a > b,
  '<=': (a, b) => a <= b,
  '>=': (a, b) => a >= b,
};
function comparison(op, a, b) {
  if (!tests[op]) {
    return `${a} compared with ${b}`;
  }
  return `${a} ${op} ${b} is ${tests[op](a, b) ? 'true' : 'false'}`;
}

// Each record of a trace as an object, in order, handed to `visit`; the
// guard's entry of the map is `block`. A visit that returns false stops.
const kinds = ['block', 'compare', 'load', 'store'];
export function replay(trace, map, visit) {
  const { records, words } = trace;
  let block = null;
  for (let at = 0; at < records.length; at += words) {
    const kind = kinds[records[at]];
    const guard = records[at + 1];
    block = map.guards[guard] ?? null;
    const event = { kind, guard, block };
    if (kind === 'compare') {
      const site = block?.compares[records[at + 2]];
      Object.assign(event, { line: site?.line ?? null, op: site?.op ?? '?',
                             a: records[at + 3] | 0, b: records[at + 4] | 0 });
    } else if (kind === 'load' || kind === 'store') {
      Object.assign(event, { position: records[at + 2], value: records[at + 3] | 0 });
    }
    if (visit(event) === false) {
      return;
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
function place(where) {
  const at = where.lastIndexOf(':');
  return { file: where.slice(0, at), line: Number(where.slice(at + 1)) };
}

// The text of a source file, and of one of its lines, as the page shows
// the file.
function sourceOf(program, file) {
  return program.sources.find((s) => s.path === file)?.text ?? '';
}
export function sourceLine(program, where) {
  const { file, line } = place(where);
  return sourceOf(program, file).split('\n')[line - 1]?.trim() ?? '';
}

// A source file as a table, one row a line: its number, how many times it
// ran in the last run (blank where no code is), its text. setCounts fills
// the counts; highlight marks the lines running.
export function sourceTable(file, caption) {
  const lines = file.text.split('\n');
  if (lines.at(-1) === '') {
    lines.pop();
  }
  const rows = lines.map((text, i) => element('tr', {},
    element('th', { scope: 'row' }, String(i + 1)),
    element('td', { class: 'runs' }),
    element('td', { class: 'code' }, element('code', {}, text))));
  const table = element('table', { class: 'source-lines' },
    element('caption', {}, caption),
    element('thead', {}, element('tr', {},
      element('th', { scope: 'col' }, 'line'), element('th', { scope: 'col' }, 'ran'),
      element('th', { scope: 'col' }, 'code'))),
    element('tbody', {}, ...rows));
  return {
    table,
    setCounts(counts) {
      rows.forEach((row, i) => {
        const count = counts.get(`${file.path}:${i + 1}`);
        row.cells[1].textContent = count === undefined ? '' : number(count);
      });
    },
    highlight(lines) {
      let first = null;
      rows.forEach((row, i) => {
        const on = lines.includes(`${file.path}:${i + 1}`);
        row.classList.toggle('running', on);
        first ??= on ? row : null;
      });
      return first;
    },
  };
}

// Beside a stepper: the file of the step's lines, with the lines running
// marked and the counts of the whole run.
function codeBeside(program) {
  const box = element('div', { class: 'beside', tabindex: '0', role: 'region',
                               'aria-label': `${program.name}'s source, the lines running marked` });
  const tables = new Map();
  let counts = new Map();
  let shown = null;
  return {
    box,
    setCounts(lines) {
      counts = lines;
      for (const t of tables.values()) {
        t.setCounts(counts);
      }
    },
    show(lines) {
      const file = lines.length ? place(lines[0]).file : null;
      if (file !== shown) {
        const source = program.sources.find((s) => s.path === file);
        if (source && !tables.has(file)) {
          const t = sourceTable(source, `${file}: the lines running are marked; ` +
                                        'ran: how many times each ran in this run');
          t.setCounts(counts);
          tables.set(file, t);
        }
        box.replaceChildren(...(tables.has(file) ? [tables.get(file).table] : []));
        shown = file;
      }
      const row = tables.get(file)?.highlight(lines);
      if (row) {
        box.scrollTop = Math.max(0, row.offsetTop - box.clientHeight / 2);
      }
    },
  };
}

// Steps through `count` steps: Previous, Next, Play at a speed, a slider,
// "step k of N", arrow keys, and every step as text in a list. draw(k)
// shows step k; describe(k) is its text.
function stepper({ id, label, describe, draw, list = true }) {
  let count = 0;
  let at = 0;
  let timer = null;
  const position = element('span', { class: 'position', 'aria-live': 'off' });
  const text = element('p', { class: 'step', 'aria-live': 'polite' });
  const slider = element('input', { type: 'range', min: '1', max: '1', value: '1',
                                    id: `${id}-slider`, 'aria-label': `${label}: step` });
  const speed = element('select', { id: `${id}-speed` },
    ...[['1', 'slow'], ['4', 'medium'], ['20', 'fast'], ['200', 'fastest']]
      .map(([perSecond, name]) => element('option', { value: perSecond }, name)));
  speed.value = '4';
  const play = element('button', { type: 'button', 'aria-pressed': 'false' }, 'Play');
  // The steps as text, `page` of them at a time: those around the step
  // shown.
  const page = 250;
  const steps = element('ol', { class: 'steps' });
  const shownFrom = element('p', { class: 'window' });
  let first = -1;
  const listAround = (k) => {
    const from = Math.floor(k / page) * page;
    if (!list || from === first) {
      return;
    }
    first = from;
    const to = Math.min(count, from + page);
    steps.setAttribute('start', String(from + 1));
    steps.replaceChildren(...Array.from({ length: to - from }, (_, i) => element('li', {}, describe(from + i))));
    shownFrom.textContent = count > page
      ? `Steps ${number(from + 1)} to ${number(to)} of ${number(count)}: those around the step shown.`
      : '';
  };
  const go = (to) => {
    if (count === 0) {
      return;
    }
    at = Math.max(0, Math.min(count - 1, to));
    slider.value = String(at + 1);
    position.textContent = `step ${number(at + 1)} of ${number(count)}`;
    text.textContent = describe(at);
    listAround(at);
    draw(at);
  };
  const stop = () => {
    clearInterval(timer);
    timer = null;
    play.textContent = 'Play';
    play.setAttribute('aria-pressed', 'false');
  };
  const start = () => {
    if (at >= count - 1) {
      go(0);
    }
    play.textContent = 'Pause';
    play.setAttribute('aria-pressed', 'true');
    const every = 1000 / Number(speed.value);
    timer = setInterval(() => {
      if (at >= count - 1) {
        stop();
      } else {
        go(at + Math.max(1, Math.round(16 / every)));
      }
    }, Math.max(16, every));
  };
  play.addEventListener('click', () => (timer ? stop() : start()));
  speed.addEventListener('change', () => {
    if (timer) {
      stop();
      start();
    }
  });
  slider.addEventListener('input', () => go(Number(slider.value) - 1));
  const controls = element('div', { class: 'controls', role: 'group', 'aria-label': label },
    button('Previous', () => go(at - 1)), button('Next', () => go(at + 1)), play,
    element('label', { for: speed.id, class: 'inline' }, 'speed'), speed, slider, position);
  controls.addEventListener('keydown', (event) => {
    if (event.target === slider) {
      return;
    }
    if (event.key === 'ArrowLeft') {
      go(at - 1);
    } else if (event.key === 'ArrowRight') {
      go(at + 1);
    }
  });
  // A reader who asks for less motion gets no steps advancing by
  // themselves: Play is off, and says why.
  const still = element('p', { class: 'still', hidden: '' },
    'Play is off: this browser asks for reduced motion. Step with Next, the arrow keys or the slider.');
  const motion = window.matchMedia?.('(prefers-reduced-motion: reduce)');
  const honour = () => {
    const reduce = motion?.matches ?? false;
    if (reduce) {
      stop();
    }
    play.disabled = reduce;
    speed.disabled = reduce;
    still.hidden = !reduce;
  };
  motion?.addEventListener?.('change', honour);
  honour();
  const box = element('div', { class: 'stepper' }, controls, still, text);
  const details = list
    ? element('details', { class: 'steps' }, element('summary', {}, `${label}, step by step as text`),
              shownFrom, steps)
    : null;
  return {
    box,
    details,
    get at() {
      return at;
    },
    go,
    stop,
    reset(n, from = 0) {
      stop();
      count = n;
      first = -1;
      slider.max = String(Math.max(1, n));
      if (n === 0) {
        steps.replaceChildren();
        shownFrom.textContent = '';
        position.textContent = '';
        text.textContent = '';
      } else {
        go(from);
      }
    },
  };
}

// What a traced run's answer says went wrong, or null.
function trouble(answer) {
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
function accepted(answer, map, { problem, code, what }) {
  const wrong = trouble(answer);
  say(problem, wrong ? `${what} could not be traced: ${wrong}.` : null);
  if (!wrong) {
    code.setCounts(countsOf(answer, map));
  }
  return !wrong;
}

function problemBox() {
  return element('p', { class: 'problem', role: 'alert', hidden: '' });
}
function say(box, text) {
  box.textContent = text;
  box.hidden = text === null;
}

// The stack of calls at each point of a run, from its blocks: a function's
// first block is a call; after its returning block, the frame goes once a
// block of another frame runs (a call its returning block makes aside).
function frames() {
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

// sortdemo: the list as numbered boxes, and quicksort's run on it, step by
// step: each comparison with its values and the position it read, each
// exchange, and the calls as a stack.
function sortdemo({ container, program, traced }) {
  const entry = element('input', {
    class: 'list-input', type: 'text', spellcheck: 'false', autocomplete: 'off',
    id: 'sortdemo-list',
  });
  const problem = problemBox();
  const about = element('p', { class: 'about' });
  const cells = element('div', { class: 'cells', role: 'img', 'aria-label': '' });
  const stackList = element('ol', { class: 'stack', 'aria-label': 'The calls running, outermost first' });
  const code = codeBeside(program);
  let steps = [];
  let demonstration = [];
  let capacity = null;

  const describe = (k) => steps[k].text;
  const draw = (k) => {
    const step = steps[k];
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
    code.show(step.lines);
  };
  const steps$ = stepper({ id: 'sortdemo-steps', label: 'The sort', describe, draw });

  // The steps of a traced sort: its first stores are the list itself.
  const stepsOf = (answer, map) => {
    const values = [];
    const out = [];
    const calls = frames();
    const labels = new Map();
    let markers = {};
    let lastLoad = null;
    let pending = [];
    let started = false;
    const snapshot = (text, more = {}) => {
      const first = calls.stack.findIndex((f) => f.function === 'quicksort');
      const stack = calls.stack.slice(Math.max(0, first)).map((f) => labels.get(f) ?? f.function);
      const range = calls.stack.filter((f) => labels.has(f)).at(-1)?.range ?? null;
      out.push({ text, values: [...values], stack, range, markers: { ...markers },
                 lines: more.lines ?? [], ...more });
    };
    replay(answer.trace, map, (event) => {
      if (event.kind === 'block') {
        calls.block(event.block);
        // Each call reads its own positions: the marks start again.
        if (event.block?.entry && event.block.function !== 'swap') {
          markers = {};
        }
        started ||= event.block?.function === 'quicksort';
        lastLoad = null;
        // The sort is over once no call of quicksort is running.
        return !started || calls.stack.some((f) => f.function === 'quicksort');
      }
      if (event.kind === 'store') {
        values[event.position] = event.value;
        if (started) {
          pending.push(event.position);
          if (pending.length === 2) {
            const caller = calls.stack.at(-2);
            const from = caller ? labels.get(caller) : null;
            // The call is in the caller's block that ran last, on its
            // first line.
            const line = caller?.lines.length ? place(caller.lines[0]).line : null;
            snapshot(`${event.block.function}, called from ${from ?? 'its caller'}` +
                     `${line ? ` at line ${line}` : ''}: ` +
                     `exchange positions ${pending[0]} and ${pending[1]}: ${values.join(' ')}`,
                     { exchanged: pending, lines: event.block.lines });
            pending = [];
          }
        }
        return;
      }
      if (event.kind === 'load') {
        lastLoad = event.position;
        return;
      }
      if (event.kind === 'compare') {
        const frame = calls.stack.at(-1);
        if (frame && !labels.has(frame)) {
          labels.set(frame, `${frame.function} ${event.a}..${event.b}`);
          frame.range = [event.a, event.b];
        }
        const line = place(event.line ?? ':0').line;
        if (lastLoad !== null) {
          markers[`line ${line}`] = lastLoad;
        }
        const depth = calls.stack.filter((f) => f.function === 'quicksort').length;
        snapshot(`line ${line}, in ${labels.get(frame) ?? 'the program'} (depth ${depth}): ` +
                 `${comparison(event.op, event.a, event.b)}`, { lines: [event.line] });
        lastLoad = null;
      }
    });
    return { list: values.length ? out[0]?.values ?? [] : [], steps: out };
  };

  const show = (answer, map) => {
    if (!accepted(answer, map, { problem, code, what: 'The sort' })) {
      return false;
    }
    const made = stepsOf(answer, map);
    steps = made.steps;
    capacity = answer.constants?.sortCapacity ?? capacity;
    const compares = steps.filter((s) => !s.exchanged).length;
    const exchanges = steps.length - compares;
    about.textContent = `${number(steps.length)} steps: ${number(compares)} comparisons and ` +
      `${number(exchanges)} exchanges, from the run of sortdemo's own quicksort, partition ` +
      'and swap, built with the compiler\'s tracing.';
    steps$.reset(steps.length);
    container.dataset.steps = String(steps.length);
    return true;
  };

  const parse = () => {
    const words = entry.value.split(/[\s,]+/).filter((word) => word !== '');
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
  };
  let map = null;
  let demonstrationAnswer = null;
  const form = element('form', { class: 'list-form' },
    element('label', { for: 'sortdemo-list' },
            'A list to sort: integers between blanks or commas'),
    entry, element('button', { type: 'submit' }, 'Sort this list'),
    button('The demonstration data', () => {
      entry.value = demonstration.join(' ');
      if (demonstrationAnswer) {
        show(demonstrationAnswer, map);
      }
    }));
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const values = parse();
    if (typeof values === 'string') {
      say(problem, values);
      return;
    }
    const answer = await traced({ numbers: values });
    if (!answer.replaced) {
      show(answer, map);
    }
  });

  container.append(
    element('h3', {}, 'The sort, step by step'),
    element('p', {}, 'Quicksort as sortdemo runs it, on the numbers of its main.cpp or on a ' +
            'list of your own: each comparison partition and quicksort make, with its two ' +
            'values; each exchange; the calls running. Boxes are numbered by position; blue ' +
            'ones are the range of the call running, red the two just exchanged; a line ' +
            'number over a box marks the position that line\'s comparison read.'),
    form, problem, about, steps$.box, cells,
    element('div', { class: 'split' }, element('div', {}, element('h4', {}, 'Calls running'), stackList), code.box),
    steps$.details);
  return {
    update(answer, tracedAnswer, traceMap) {
      map = traceMap;
      if (show(tracedAnswer, map)) {
        demonstrationAnswer = tracedAnswer;
        demonstration = steps[0]?.values ?? [];
        entry.value = demonstration.join(' ');
      }
    },
  };
}

// gridcut: the search stepped, from the marks it set and cleared, and
// every distinct cut drawn with its two pieces.
function gridcut({ container, program, explain }) {
  const problem = problemBox();
  const about = element('p', { class: 'about' });
  const cell = 40;
  const pad = 14;
  let side = 7;
  const lattice = svg('svg', { 'aria-hidden': 'true' });
  const code = codeBeside(program);
  const walkBox = element('input', { type: 'number', id: 'gridcut-walk', min: '1' });
  const walkNote = element('p', { class: 'note', 'aria-live': 'polite' });
  let steps = [];
  let walkSteps = [];

  const point = (p) => `(${Math.floor(p / side)}, ${p % side})`;
  const xy = (p) => [pad + (p % side) * cell, pad + Math.floor(p / side) * cell];
  const drawSearch = (k) => {
    const step = steps[k];
    const size = (side - 1) * cell + 2 * pad;
    lattice.setAttribute('viewBox', `0 0 ${size} ${size}`);
    lattice.setAttribute('width', String(size));
    lattice.setAttribute('height', String(size));
    lattice.replaceChildren();
    const path = [...step.mirrors].reverse().concat(step.centre ?? [], step.leads);
    if (path.length > 1) {
      lattice.append(svg('polyline', { points: path.map((p) => xy(p).join(',')).join(' '),
                                        fill: 'none', stroke: 'var(--cut)', 'stroke-width': 4 }));
    }
    for (let p = 0; p < side * side; p += 1) {
      const [x, y] = xy(p);
      lattice.append(svg('circle', { cx: x, cy: y, r: step.marks[p] ? 5 : 2.5,
                                     fill: step.marks[p] ? 'var(--cut)' : 'var(--dot)' }));
    }
    if (step.refused !== undefined) {
      const [x, y] = xy(step.refused);
      lattice.append(svg('circle', { cx: x, cy: y, r: 9, fill: 'none', stroke: 'var(--refused)', 'stroke-width': 3 }));
    }
    if (step.leads.length) {
      const [lx, ly] = xy(step.leads.at(-1));
      const [mx, my] = xy(step.mirrors.at(-1));
      lattice.append(svg('circle', { cx: lx, cy: ly, r: 7, fill: 'var(--lead)' }));
      lattice.append(svg('circle', { cx: mx, cy: my, r: 7, fill: 'var(--mirror)' }));
    }
    code.show(step.lines);
    container.dataset.searchStep = String(k + 1);
  };
  const search = stepper({ id: 'gridcut-search', label: 'The search', describe: (k) => steps[k].text,
                           draw: drawSearch });
  walkBox.addEventListener('change', () => {
    const k = Number(walkBox.value);
    if (!Number.isInteger(k) || k < 1 || k > walkSteps.length) {
      walkNote.textContent = `Type a whole number of walk from 1 to ${number(walkSteps.length)}.`;
      return;
    }
    walkNote.textContent = '';
    search.go(walkSteps[k - 1]);
  });

  const stepsOf = (answer, map) => {
    const marks = new Array(side * side).fill(0);
    const leads = [];
    const mirrors = [];
    const out = [];
    let placing = [];
    let placingBlock = null;
    let lastLoad = null;
    let walks = 0;
    let calls = 0;
    let refused = 0;
    let centre = null;
    const add = (text, block, more = {}) => out.push({
      text, marks: [...marks], leads: [...leads], mirrors: [...mirrors], centre,
      lines: block?.lines ?? [], ...more,
    });
    const settle = () => {
      if (placing.length === 0) {
        return;
      }
      const set = placing.filter((s) => s.value !== 0).map((s) => s.position);
      const cleared = placing.filter((s) => s.value === 0).map((s) => s.position);
      if (set.length === 1 && leads.length === 0 && cleared.length === 0) {
        [centre] = set;
        add(`the centre ${point(set[0])} marked`, placingBlock);
      } else if (set.length === 2) {
        leads.push(set[0]);
        mirrors.push(set[1]);
        add(`the lead steps to ${point(set[0])}, the mirror to ${point(set[1])} ` +
            `(${leads.length} step${leads.length === 1 ? '' : 's'} each way)`, placingBlock);
      } else if (cleared.length === 2) {
        leads.pop();
        mirrors.pop();
        add(`back: ${point(cleared[0])} and ${point(cleared[1])} cleared`, placingBlock);
      }
      placing = [];
    };
    replay(answer.trace, map, (event) => {
      if (event.kind === 'block') {
        settle();
        lastLoad = null;
        if (event.block?.entry && event.block.function === 'dfs') {
          calls += 1;
        }
        if (event.block?.entry && event.block.function === 'walked') {
          walks += 1;
          walkSteps.push(out.length);
          add(`walk ${number(walks)} completed: the lead is on the border at ` +
              `${point(leads.at(-1))}`, event.block);
        }
        return;
      }
      if (event.kind === 'store') {
        marks[event.position] = event.value;
        placing.push(event);
        placingBlock = event.block;
      } else if (event.kind === 'load') {
        lastLoad = event;
      } else if (event.kind === 'compare' && lastLoad && tests[event.op]?.(event.a, event.b)) {
        refused += 1;
        add(`the lead cannot step onto ${point(lastLoad.position)}: it is marked ` +
            `(line ${place(event.line).line}: ${event.a} ${event.op} ${event.b})`, event.block,
            { refused: lastLoad.position });
        lastLoad = null;
      }
    });
    settle();
    return { out, walks, calls, refused };
  };

  const searchText = element('p', { class: 'searched' });
  container.append(
    element('h3', {}, 'The search, step by step'),
    element('p', {}, 'gridcut\'s depth-first search as it ran: the lead point (filled, ' +
            'dark) steps from the centre and the mirror point (filled, light) takes the ' +
            'opposite step; a ring marks a point the lead could not step onto because it ' +
            'was marked. Every step comes from the marks the program set, read and ' +
            'cleared, recorded by its traced build.'),
    problem, searchText, search.box,
    element('div', { class: 'controls', role: 'group', 'aria-label': 'Walks' },
      element('label', { for: 'gridcut-walk', class: 'inline' }, 'Go to walk'), walkBox),
    walkNote,
    element('div', { class: 'split' }, lattice, code.box),
    search.details,
    about);

  // The cuts, from the explainer.
  const cutSize = 6 * cell + 2 * pad;
  const drawing = svg('svg', { viewBox: `0 0 ${cutSize} ${cutSize}`, width: cutSize, height: cutSize, 'aria-hidden': 'true' });
  const cutBox = element('input', { type: 'number', min: '1', value: '1', id: 'gridcut-cut' });
  const cutNote = element('p', { class: 'note', 'aria-live': 'polite' });
  const of = element('span');
  const cutText = element('p', { class: 'cut', 'aria-live': 'polite' });
  const chart = svg('svg', { 'aria-hidden': 'true' });
  const table = element('table');
  let facts = null;
  let at = 0;
  const drawCut = () => {
    const cut = facts.cuts[at];
    drawing.replaceChildren();
    cut.pieces.forEach((row, r) => row.forEach((piece, c) => {
      drawing.append(svg('rect', {
        x: pad + c * cell, y: pad + r * cell, width: cell, height: cell,
        fill: piece === 0 ? 'var(--piece0)' : 'var(--piece1)', stroke: 'var(--dot)', 'stroke-width': 1,
        'data-piece': String(piece),
      }));
    }));
    drawing.append(svg('polyline', {
      points: cut.points.map(([r, c]) => `${pad + c * cell},${pad + r * cell}`).join(' '),
      fill: 'none', stroke: 'var(--cut)', 'stroke-width': 5, 'stroke-linejoin': 'round',
    }));
    cutBox.value = String(at + 1);
    const each = (cut.points.length - 1) / 2;
    const squares = cut.pieces.flat().filter((piece) => piece === 0).length;
    cutText.textContent = `Cut ${at + 1} of ${facts.cuts.length}, ${each} steps each way ` +
      `from the centre: along the grid lines through ${cut.points.map(([r, c]) => `(${r}, ${c})`).join(' ')}. ` +
      `Its two pieces, shaded light and dark, have ${squares} squares each and are each ` +
      'other\'s image under the half-turn.';
    container.dataset.cut = String(at + 1);
  };
  const goCut = (to) => {
    if (facts) {
      at = (to + facts.cuts.length) % facts.cuts.length;
      cutNote.textContent = '';
      drawCut();
    }
  };
  cutBox.addEventListener('change', () => {
    const k = Number(cutBox.value);
    if (!facts) {
      return;
    }
    if (!Number.isInteger(k) || k < 1 || k > facts.cuts.length) {
      cutNote.textContent = `Type a whole number from 1 to ${facts.cuts.length}` +
        (cutBox.value === '' ? '' : `; "${cutBox.value}" is not one`) +
        `. Still showing cut ${at + 1}.`;
      cutBox.value = String(at + 1);
      return;
    }
    goCut(k - 1);
  });
  const chartOf = (bySteps) => {
    const most = Math.max(...bySteps.map((bar) => bar.walks));
    const width = 34;
    const height = 160;
    const left = 44;
    const total = left + bySteps.length * width + 10;
    chart.setAttribute('viewBox', `0 0 ${total} ${height + 64}`);
    chart.setAttribute('width', String(total));
    chart.replaceChildren(
      svg('line', { x1: left, y1: 20, x2: left, y2: 20 + height, stroke: 'currentColor' }),
      svg('line', { x1: left, y1: 20 + height, x2: total - 5, y2: 20 + height, stroke: 'currentColor' }),
      svg('text', { x: 4, y: 14, 'font-size': 12, fill: 'currentColor' }, 'walks'),
      svg('text', { x: left + 4, y: height + 58, 'font-size': 12, fill: 'currentColor' },
          'steps of the lead point'));
    bySteps.forEach((bar, i) => {
      const h = Math.round((bar.walks / most) * height);
      const x = left + 4 + i * width;
      chart.append(svg('rect', { x, y: 20 + height - h, width: width - 8, height: h, fill: 'var(--bar)' }));
      chart.append(svg('text', { x: x + (width - 8) / 2, y: 16 + height - h, 'text-anchor': 'middle', 'font-size': 11, fill: 'currentColor' }, String(bar.walks)));
      chart.append(svg('text', { x: x + (width - 8) / 2, y: height + 36, 'text-anchor': 'middle', 'font-size': 12, fill: 'currentColor' }, String(bar.steps)));
    });
    table.replaceChildren(
      element('caption', {}, 'Completed walks by number of steps of the lead point'),
      element('tr', {}, element('th', { scope: 'col' }, 'steps'), element('th', { scope: 'col' }, 'walks')),
      ...bySteps.map((bar) => element('tr', {}, element('td', {}, String(bar.steps)), element('td', {}, String(bar.walks)))));
  };
  const cutsPart = element('div', { hidden: '' },
    element('h3', {}, 'Every cut, drawn'),
    element('div', { class: 'controls', role: 'group', 'aria-label': 'Cuts' },
      button('Previous', () => goCut(at - 1)), button('Next', () => goCut(at + 1)),
      element('label', { for: 'gridcut-cut', class: 'inline' }, 'Cut'), cutBox, of),
    cutNote, drawing, cutText,
    element('h3', {}, 'Completed walks by number of steps'),
    chart,
    element('details', { class: 'chart' }, element('summary', {}, 'The chart\'s numbers'), table));
  const cutProblem = problemBox();
  container.append(cutProblem, cutsPart);

  (async () => {
    if (!explain) {
      say(cutProblem, 'The cuts cannot be drawn: this page was built without gridcut\'s explainer.');
      return;
    }
    let answer;
    try {
      answer = await (await explain)();
    } catch (error) {
      answer = { error: `its explainer could not be loaded: ${error.message}` };
    }
    const wrong = answer.timeout ? 'the explainer ran too long and was stopped'
      : answer.error ?? answer.facts?.problem ?? null;
    if (wrong) {
      say(cutProblem, `The cuts could not be worked out: ${wrong}.`);
      return;
    }
    facts = answer.facts;
    cutBox.max = String(facts.cuts.length);
    of.textContent = `of ${facts.cuts.length}`;
    chartOf(facts.bySteps);
    cutsPart.hidden = false;
    goCut(0);
  })();

  return {
    update(answer, tracedAnswer, map) {
      if (!accepted(tracedAnswer, map, { problem, code, what: 'The search' })) {
        return;
      }
      side = tracedAnswer.constants?.gridSide ?? side;
      walkSteps = [];
      const made = stepsOf(tracedAnswer, map);
      steps = made.out;
      walkBox.max = String(made.walks);
      walkBox.value = '1';
      const printed = decoder.decode(answer.out).trim();
      searchText.textContent = `The search called dfs ${number(made.calls)} times; ` +
        `${number(made.refused)} steps were refused onto a marked point; ` +
        `${number(made.walks)} walks reached the border. gridcut printed ${printed}.`;
      about.textContent = 'Each cut is completed twice, once from each of its halves, and ' +
        'a quarter-turn pairs the cuts that begin with a vertical step with those that ' +
        `begin with a horizontal one: so the program divides its walks by four and ` +
        `prints ${printed}.`;
      search.reset(steps.length);
      container.dataset.searchSteps = String(steps.length);
    },
  };
}

// A run as the lines it ran, block by block: for collabel's and digiteq's
// pictures, the first `most` blocks.
function lineSteps(trace, map, program, most) {
  const out = [];
  replay(trace, map, (event) => {
    if (event.kind === 'block') {
      // A block with no source lines is the compiler's own (errno's
      // thread-local wrapper): not a step of the program's code.
      if (out.length === most || !event.block?.lines.length) {
        return out.length < most;
      }
      out.push({ lines: event.block.lines, compares: [], function: event.block.function });
    } else if (event.kind === 'compare' && out.length) {
      out.at(-1).compares.push(`line ${place(event.line ?? ':0').line}: ${comparison(event.op, event.a, event.b)}`);
    }
    return true;
  });
  return out.map((step) => {
    const first = step.lines[0] ?? ':0';
    const { line } = place(first);
    const text = `${step.function}, line ${line}: ${sourceLine(program, first)}` +
      (step.compares.length ? ` (${step.compares.join('; ')})` : '');
    return { ...step, text };
  });
}

// collabel: the conversion loop as the traced program ran it: the value at
// each test of the loop, each pass's remainder and the letter it wrote.
function collabel({ container, program }) {
  const text = element('p', { class: 'said', 'aria-live': 'polite' });
  const table = element('table', { class: 'passes' });
  const problem = problemBox();
  const code = codeBeside(program);
  let steps = [];
  const run = stepper({ id: 'collabel-lines', label: 'The run, block by block',
                        describe: (k) => steps[k].text, draw: (k) => code.show(steps[k].lines) });
  container.append(element('h3', {}, 'The conversion, pass by pass'), problem, text, table,
    element('h3', {}, 'The run, line by line'), run.box, code.box, run.details);
  return {
    update(answer, tracedAnswer, map) {
      if (!accepted(tracedAnswer, map, { problem, code, what: 'The run' })) {
        return;
      }
      steps = lineSteps(tracedAnswer.trace, map, program, 2000);
      run.reset(steps.length);
      const main = program.sources[0].path;
      // main.cpp's comparisons after its input is read: the loop's test,
      // then in each pass the test of the remainder.
      const compares = [];
      replay(tracedAnswer.trace, map, (event) => {
        if (event.kind === 'compare' && event.line?.startsWith(`${main}:`)) {
          compares.push(event);
        }
      });
      const label = decoder.decode(answer.out);
      table.replaceChildren();
      if (answer.status !== 0) {
        text.textContent = 'No label: collabel refused its input, as standard error says.';
        return;
      }
      const loop = compares[0]?.line;
      const rows = [];
      compares.forEach((test, i) => {
        if (test.line !== loop) {
          return;
        }
        const held = tests[test.op]?.(test.a, test.b);
        const pass = rows.length;
        const remainder = held ? compares[i + 1] : null;
        rows.push(element('tr', {},
          element('td', {}, String(test.a)),
          element('td', {}, comparison(test.op, test.a, test.b)),
          element('td', {}, remainder ? String(remainder.a) : '—'),
          element('td', {}, held ? label[label.length - 1 - pass] ?? '' : '—')));
      });
      text.textContent = rows.length <= 1
        ? `The loop's test ran once: ${compares[0] ? comparison(compares[0].op, compares[0].a, compares[0].b) : 'no value'}, so nothing is written.`
        : `The loop of main.cpp ran ${rows.length - 1} times: at each test (line ` +
          `${place(loop).line}) the value left, in each pass the remainder it divides off, ` +
          `and the letter that pass gives, which the program writes last first: ${label}.`;
      table.append(
        element('caption', {}, 'Each test of the loop, as the traced program ran it'),
        element('tr', {}, ...['n at the test', 'the test', 'remainder r', 'letter']
          .map((head) => element('th', { scope: 'col' }, head))),
        ...rows);
      container.dataset.passes = String(rows.length - 1);
    },
  };
}

// digiteq: the search's shape (how many times each line of main.cpp ran),
// the solutions as fractions, and the first placements line by line.
function gcd(a, b) {
  return b === 0 ? a : gcd(b, a % b);
}
function lowest(a, b) {
  const g = gcd(a, b);
  return b / g === 1 ? String(a / g) : `${a / g}/${b / g}`;
}

function digiteq({ container, program }) {
  const shape = element('table', { class: 'shape' });
  const problem = problemBox();
  const text = element('p');
  const list = element('ol', { class: 'solutions' });
  const code = codeBeside(program);
  let steps = [];
  const run = stepper({ id: 'digiteq-lines', label: 'The first placements',
                        describe: (k) => steps[k].text, draw: (k) => code.show(steps[k].lines) });
  const summary = element('p', { class: 'about' });
  container.append(
    element('h3', {}, 'The search\'s shape'), problem, summary, shape,
    element('h3', {}, 'The first placements, line by line'), run.box, code.box, run.details,
    element('h3', {}, 'Each solution, as fractions'), text, list);
  return {
    update(answer, tracedAnswer, map) {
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

      if (!accepted(tracedAnswer, map, { problem, code, what: 'The run' })) {
        return;
      }
      const counts = countsOf(tracedAnswer, map);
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
      summary.textContent = `The traced run counted ${number(tracedAnswer.trace.events)} events. ` +
        (deepest ? `Its last comparison, on line ${deepest.line}, the exact test, ran ` +
                   `${number(deepest.count)} times, once for each full placement, and held ` +
                   `${lines.length} times.` : '');
      steps = lineSteps(tracedAnswer.trace, map, program, 2000);
      run.reset(steps.length);
    },
  };
}

export const pictures = { sortdemo, gridcut, collabel, digiteq };
