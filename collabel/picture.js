// collabel's picture: the conversion loop as its traced build ran it: the
// value at each test of the loop, each pass's remainder and the letter it
// wrote; and the run, line by line.
import { element, problemBox } from '../web/dom.js';
import { callsBeside, codeBeside } from '../web/source-view.js';
import { stepper } from '../web/stepper.js';
import { accepted, comparison, lineSteps, place, replay, tests } from '../web/trace-run.js';

const decoder = new TextDecoder();

export function picture({ container, program }) {
  const text = element('p', { class: 'said', 'aria-live': 'polite' });
  const table = element('table', { class: 'passes' });
  const problem = problemBox();
  const code = codeBeside(program);
  const calls = callsBeside();
  let steps = [];
  const run = stepper({ id: 'collabel-lines', label: 'The run, block by block', describe: (k) => steps[k].text,
                        lines: (k) => steps[k].lines,
                        draw: (k) => {
                          code.show(steps[k].lines);
                          calls.show(steps[k].stack);
                        } });
  code.toLine = run.toLine;
  container.append(element('h3', {}, 'The conversion, pass by pass'), problem, text, table,
    element('h3', {}, 'The run, line by line'), run.box, element('div', { class: 'split' }, calls.box, code.box),
    run.details);
  return {
    update(answer, tracedAnswer, map) {
      if (!accepted(tracedAnswer, map, { problem, code, what: 'The run' })) {
        return;
      }
      steps = lineSteps(tracedAnswer.trace, map, program, { most: 2000 });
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
