// digiteq's picture: the search's shape (how many times each line of
// main.cpp ran, from its traced build), the solutions it wrote as
// fractions, and the first placements line by line.
import { element, number, problemBox } from '../web/dom.js';
import { codeBeside } from '../web/source-view.js';
import { stepper } from '../web/stepper.js';
import { accepted, countsOf, lineSteps, place, sourceOf } from '../web/trace-run.js';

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

export function picture({ container, program }) {
  const shape = element('table', { class: 'shape' });
  const problem = problemBox();
  const text = element('p');
  const list = element('ol', { class: 'solutions' });
  const code = codeBeside(program);
  let steps = [];
  const run = stepper({ id: 'digiteq-lines', label: 'The first placements',
                        describe: (k) => steps[k].text, draw: (k) => code.show(steps[k].lines) });
  const summary = element('p', { class: 'about' });
  const limit = element('p', { class: 'limit' });
  const most = 2000;
  container.append(
    element('h3', {}, 'The search\'s shape'), problem, summary, shape,
    element('h3', {}, 'The first placements, line by line'), limit, run.box, code.box, run.details,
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
      const blocks = shapeOf(shape, summary, program, tracedAnswer, map, lines.length);
      steps = lineSteps(tracedAnswer.trace, map, program, most);
      limit.textContent = `The steps are the run's first ${number(steps.length)} blocks of code, ` +
        `of the ${number(blocks)} it entered: they show the search begin, not reach a solution.`;
      run.reset(steps.length);
    },
  };
}
