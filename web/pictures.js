// A picture of what each program computes, under its output. The facts
// come from the program's own compiled code: sortdemo's and gridcut's from
// their explainers (facts.js), collabel's and digiteq's from the program's
// output; here they are only drawn, with arithmetic that explains them (a
// remainder, a fraction in lowest terms). Every picture has a text
// alternative that says the same.

const svgNS = 'http://www.w3.org/2000/svg';

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    node.setAttribute(key, value);
  }
  node.append(...children);
  return node;
}

function svg(tag, attributes = {}) {
  const node = document.createElementNS(svgNS, tag);
  for (const [key, value] of Object.entries(attributes)) {
    node.setAttribute(key, value);
  }
  return node;
}

function button(text, action) {
  const b = element('button', { type: 'button' }, text);
  b.addEventListener('click', action);
  return b;
}

// What an explainer's answer says went wrong, or null.
function trouble(answer) {
  if (answer.timeout) {
    return 'the explainer ran too long and was stopped';
  }
  if (answer.error) {
    return answer.error;
  }
  return answer.facts.problem ?? null;
}

const decoder = new TextDecoder();

// sortdemo: the list as boxes, and quicksort's run on it stepped through.
function sortdemo({ container, program, explain }) {
  const main = program.sources.find((file) => file.path.endsWith('main.cpp'));
  const data = /numbers\[\]\s*=\s*\{([^}]*)\}/.exec(main?.text ?? '');
  const demonstration = data ? data[1].split(',').map((n) => Number(n.trim())) : [];

  const entry = element('input', {
    class: 'list-input', type: 'text', spellcheck: 'false', autocomplete: 'off',
    id: 'sortdemo-list',
  });
  entry.value = demonstration.join(' ');
  const problem = element('p', { class: 'problem', role: 'alert', hidden: '' });
  const position = element('span', { class: 'position' });
  const text = element('p', { class: 'step', 'aria-live': 'polite' });
  const cells = element('div', { class: 'cells', 'aria-hidden': 'true' });
  const list = element('ol', { class: 'steps' });
  const play = element('button', { type: 'button', 'aria-pressed': 'false' }, 'Play');
  let steps = [];
  let numbers = [];
  let at = 0;
  let timer = null;

  const describe = (step) => {
    const range = `${step.lo}..${step.hi}`;
    const values = step.after.join(' ');
    if (step.kind === 'call') {
      return step.lo < step.hi
        ? `quicksort ${range} (depth ${step.depth}): partition it around its first element, ${step.pivot}`
        : `quicksort ${range} (depth ${step.depth}): returns at once`;
    }
    if (step.kind === 'exchange') {
      return `partition ${range}, pivot ${step.pivot}: exchange positions ${step.first} ` +
             `and ${step.second}: ${values}`;
    }
    const self = step.first === step.second ? ' (the pivot exchanged with itself)' : '';
    return `partition ${range}, pivot ${step.pivot}, ends at ${step.second}${self}: ${values}`;
  };

  const draw = () => {
    const step = steps[at];
    const shown = step ? step.after : numbers;
    cells.replaceChildren(...shown.map((value, j) => {
      const classes = ['cell'];
      if (step && step.lo <= j && j <= step.hi) {
        classes.push('range');
      } else if (step) {
        classes.push('out');
      }
      if (step && step.kind !== 'call' && (j === step.first || j === step.second)) {
        classes.push('moved');
      }
      if (step && step.kind === 'placed' && j === step.second) {
        classes.push('pivot');
      }
      return element('span', { class: classes.join(' ') }, String(value));
    }));
    position.textContent = steps.length ? `step ${at + 1} of ${steps.length}` : '';
    text.textContent = step ? describe(step) : '';
  };

  const go = (to) => {
    at = Math.max(0, Math.min(steps.length - 1, to));
    draw();
  };
  const stop = () => {
    clearInterval(timer);
    timer = null;
    play.textContent = 'Play';
    play.setAttribute('aria-pressed', 'false');
  };
  play.addEventListener('click', () => {
    if (timer) {
      stop();
      return;
    }
    if (at >= steps.length - 1) {
      go(0);
    }
    play.textContent = 'Pause';
    play.setAttribute('aria-pressed', 'true');
    timer = setInterval(() => {
      if (at >= steps.length - 1) {
        stop();
      } else {
        go(at + 1);
      }
    }, 800);
  });

  const sort = async (values) => {
    stop();
    problem.hidden = true;
    let answer;
    try {
      answer = await (await explain)(values);
    } catch (error) {
      answer = { error: `its explainer could not be loaded: ${error.message}` };
    }
    if (answer.replaced) {
      return;
    }
    const wrong = trouble(answer);
    if (wrong) {
      problem.textContent = `The steps could not be worked out: ${wrong}.`;
      problem.hidden = false;
      return;
    }
    numbers = values;
    steps = answer.facts.steps;
    list.replaceChildren(...steps.map((step) => element('li', {}, describe(step))));
    go(0);
    container.dataset.steps = String(steps.length);
  };

  // The list typed: integers of 32 bits, at most 32 of them.
  const parse = () => {
    const words = entry.value.split(/[\s,]+/).filter((word) => word !== '');
    if (words.length === 0) {
      return 'Type at least one integer.';
    }
    if (words.length > 32) {
      return `That is ${words.length} numbers: the explainer takes at most 32.`;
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

  const form = element('form', { class: 'list-form' },
    element('label', { for: 'sortdemo-list' },
            'A list to sort: up to 32 integers, between blanks or commas'),
    entry, element('button', { type: 'submit' }, 'Sort this list'),
    button('The demonstration data', () => {
      entry.value = demonstration.join(' ');
      form.requestSubmit();
    }));
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const values = parse();
    if (typeof values === 'string') {
      problem.textContent = values;
      problem.hidden = false;
      return;
    }
    sort(values);
  });

  const controls = element('div', { class: 'controls', role: 'group', 'aria-label': 'Steps of the sort' },
    button('Previous', () => go(at - 1)), button('Next', () => go(at + 1)), play, position);
  controls.addEventListener('keydown', (event) => {
    if (event.key === 'ArrowLeft') {
      go(at - 1);
    } else if (event.key === 'ArrowRight') {
      go(at + 1);
    }
  });
  container.append(
    element('h3', {}, 'The sort, step by step'),
    element('p', {}, 'Quicksort as sortdemo runs it, on the numbers from its main.cpp or on a ' +
            'list of your own: each call of quicksort with its range, each exchange that ' +
            'partition makes, and where the pivot ends. Blue boxes are the range being ' +
            'sorted, red the two exchanged, yellow the pivot in its place. The steps come ' +
            'from the program\'s own partition and quicksort, built for WebAssembly with a ' +
            'swap that records each exchange.'),
    form, problem, controls, text, cells,
    element('details', { class: 'steps' }, element('summary', {}, 'Every step, as text'), list));
  if (explain && demonstration.length > 0) {
    sort(demonstration);
  }
  return {};
}

// gridcut: every distinct cut drawn on the lattice, and the walks by
// number of steps.
function gridcut({ container, explain }) {
  const cell = 40;
  const pad = 10;
  const size = 6 * cell + 2 * pad;
  const drawing = svg('svg', { viewBox: `0 0 ${size} ${size}`, width: size, height: size, 'aria-hidden': 'true' });
  const number = element('input', { type: 'number', min: '1', value: '1', id: 'gridcut-cut' });
  const of = element('span');
  const text = element('p', { class: 'cut', 'aria-live': 'polite' });
  const about = element('p');
  const chart = svg('svg', { 'aria-hidden': 'true' });
  const table = element('table');
  const problem = element('p', { class: 'problem', role: 'alert', hidden: '' });
  let facts = null;
  let at = 0;

  const point = ([row, col]) => `(${row}, ${col})`;
  const draw = () => {
    const cut = facts.cuts[at];
    drawing.replaceChildren();
    cut.pieces.forEach((row, r) => row.forEach((piece, c) => {
      drawing.append(svg('rect', {
        x: pad + c * cell, y: pad + r * cell, width: cell, height: cell,
        fill: piece === 0 ? '#cfe3ff' : '#ffe2b8', stroke: '#999', 'stroke-width': 1,
      }));
    }));
    for (let r = 0; r < 7; r += 1) {
      for (let c = 0; c < 7; c += 1) {
        drawing.append(svg('circle', { cx: pad + c * cell, cy: pad + r * cell, r: 2.5, fill: '#555' }));
      }
    }
    drawing.append(svg('polyline', {
      points: cut.points.map(([r, c]) => `${pad + c * cell},${pad + r * cell}`).join(' '),
      fill: 'none', stroke: '#b00', 'stroke-width': 5, 'stroke-linejoin': 'round',
    }));
    drawing.append(svg('circle', { cx: pad + 3 * cell, cy: pad + 3 * cell, r: 6, fill: '#b00' }));
    number.value = String(at + 1);
    const steps = (cut.points.length - 1) / 2;
    text.textContent = `Cut ${at + 1} of ${facts.cuts.length}, ${steps} steps each way ` +
      `from the centre: along the grid lines through ${cut.points.map(point).join(' ')}. ` +
      'Its two pieces, blue and orange, are each other\'s image under the half-turn.';
    container.dataset.cut = String(at + 1);
  };
  const go = (to) => {
    if (facts) {
      at = (to + facts.cuts.length) % facts.cuts.length;
      draw();
    }
  };
  number.addEventListener('change', () => go(Number(number.value) - 1));

  const chartOf = (bySteps) => {
    const most = Math.max(...bySteps.map((bar) => bar.walks));
    const width = 30;
    const height = 160;
    chart.setAttribute('viewBox', `0 0 ${bySteps.length * width + 10} ${height + 40}`);
    chart.setAttribute('width', String(bySteps.length * width + 10));
    chart.replaceChildren();
    bySteps.forEach((bar, i) => {
      const h = Math.round((bar.walks / most) * height);
      chart.append(svg('rect', { x: 5 + i * width, y: 10 + height - h, width: width - 6, height: h, fill: '#4a7fc1' }));
      const label = svg('text', { x: 5 + i * width + (width - 6) / 2, y: height + 26, 'text-anchor': 'middle', 'font-size': 12 });
      label.textContent = String(bar.steps);
      chart.append(label);
    });
    table.replaceChildren(
      element('caption', {}, 'Completed walks by number of steps of the lead point'),
      element('tr', {}, element('th', { scope: 'col' }, 'steps'), element('th', { scope: 'col' }, 'walks')),
      ...bySteps.map((bar) => element('tr', {}, element('td', {}, String(bar.steps)), element('td', {}, String(bar.walks)))));
  };

  container.append(
    element('h3', {}, 'Every cut, drawn'),
    about, problem,
    element('div', { class: 'controls', role: 'group', 'aria-label': 'Cuts' },
      button('Previous', () => go(at - 1)), button('Next', () => go(at + 1)),
      element('label', { for: 'gridcut-cut' }, 'Cut'), number, of),
    drawing, text,
    element('h3', {}, 'Completed walks by number of steps'),
    chart,
    element('details', { class: 'chart' }, element('summary', {}, 'The chart\'s numbers'), table));

  (async () => {
    let answer;
    try {
      answer = await (await explain)([]);
    } catch (error) {
      answer = { error: `its explainer could not be loaded: ${error.message}` };
    }
    const wrong = trouble(answer);
    if (wrong) {
      problem.textContent = `The cuts could not be worked out: ${wrong}.`;
      problem.hidden = false;
      return;
    }
    facts = answer.facts;
    const cuts = facts.cuts.length;
    about.textContent = `gridcut's search completed ${facts.walks} walks from the centre ` +
      `to the border, ${facts.from.join(', ')} from its first steps up, right, down and ` +
      `left. Each cut is completed twice, once from each half, so there are ${cuts} ` +
      `distinct cuts; a quarter-turn pairs them, and the program prints ` +
      `${facts.walks} / 4 = ${facts.walks / 4}, ${facts.walks / 4} of the ${cuts}. ` +
      'These come from the program\'s own search, built for WebAssembly with a ' +
      'walked() that records each walk.';
    number.max = String(cuts);
    of.textContent = `of ${cuts}`;
    chartOf(facts.bySteps);
    go(0);
  })();
  return {};
}

// collabel: the label the program wrote, worked out letter by letter.
function collabel({ container }) {
  const text = element('p', { 'aria-live': 'polite' });
  const table = element('table');
  container.append(element('h3', {}, 'The label, letter by letter'), text, table);
  return {
    update(answer) {
      const label = decoder.decode(answer.out);
      table.replaceChildren();
      if (answer.status !== 0) {
        text.textContent = 'No label: collabel refused its input, as standard error says.';
        return;
      }
      if (label === '') {
        text.textContent = 'Nothing written: a number of 0 or below has no letters.';
        return;
      }
      // The value of the label in bijective base 26: A is 1, Z is 26.
      const letters = [...label].map((c) => c.charCodeAt(0) - 64);
      let n = letters.reduce((value, digit) => value * 26 + digit, 0);
      text.textContent = `${n} is ${label} in bijective base 26, worked out from the ` +
        'rightmost letter: the remainder r of n divided by 26 gives the letter (0 is Z), ' +
        'its weight k is r, or 26 for Z, and (n − k) / 26 remains for the letters to its left. ' +
        `Read back: ${letters.map((d, i) => `${d} × 26^${letters.length - 1 - i}`).join(' + ')} = ${n}.`;
      const rows = [element('tr', {}, ...['n', 'r', 'letter', 'k', '(n − k) / 26']
        .map((head) => element('th', { scope: 'col' }, head)))];
      for (let i = letters.length - 1; i >= 0; i -= 1) {
        const r = n % 26;
        const k = r === 0 ? 26 : r;
        const rest = (n - k) / 26;
        rows.push(element('tr', {}, ...[n, r, label[i], k, rest].map((v) => element('td', {}, String(v)))));
        n = rest;
      }
      table.replaceChildren(element('caption', {}, `${label}, rightmost letter first`), ...rows);
    },
  };
}

function gcd(a, b) {
  return b === 0 ? a : gcd(b, a % b);
}

// a/b in lowest terms, as text.
function lowest(a, b) {
  const g = gcd(a, b);
  return b / g === 1 ? String(a / g) : `${a / g}/${b / g}`;
}

// digiteq: each solution line as a sum of fractions.
function digiteq({ container }) {
  const text = element('p');
  const list = element('ol', { class: 'solutions' });
  container.append(element('h3', {}, 'Each solution, as fractions'), text, list);
  return {
    update(answer) {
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
        const item = element('li', { class: both ? 'whole' : '' },
          `${a} + ${b}/${c} + ${def}/${ghi} = ${a} + ${lowest(b, c)} + ${lowest(def, ghi)} = ${lowest(top, bottom)}` +
          (both ? ' (both fractions whole)' : ''));
        return item;
      }));
      text.textContent = `The ${lines.length} lines digiteq wrote, each A B C DEF GHI, as ` +
        'A + B/C + DEF/GHI with each fraction also in lowest terms, adding up exactly. ' +
        `The ${whole} shaded ones have both fractions whole.`;
    },
  };
}

export const pictures = { sortdemo, gridcut, collabel, digiteq };
