// A program's source as the page shows it: each file a table of its lines
// with how many times each ran, and beside a stepper the file of the step
// running, its lines marked.
import { button, element, number } from './dom.js';
import { place } from './trace-run.js';

// What the "ran" column counts, said once beside each set of tables.
export const ranSaid = 'ran: how many times the line\'s code ran in the last run, blank where a ' +
  'line has none. A loop\'s line counts the tests of its loop (one more than its passes each ' +
  'time it is entered); a for (;;) line, which tests nothing, counts the passes that went back ' +
  'to its top; a line of several pieces of code, the piece that ran most.';

// A source file as a table, one row a line: its number, how many times it
// ran in the last run (blank where no code is), its text. setCounts fills
// the counts; highlight marks the lines running. With `onLine`, each line's
// number is a button: onLine("file:line", back) where back is Shift held.
export function sourceTable(file, caption, onLine = null) {
  const lines = file.text.split('\n');
  if (lines.at(-1) === '') {
    lines.pop();
  }
  const number$ = (i) => {
    if (!onLine) {
      return String(i + 1);
    }
    const go = button(String(i + 1), (event) => onLine(`${file.path}:${i + 1}`, event.shiftKey));
    go.setAttribute('aria-label', `Line ${i + 1}: to the next step that runs it (with Shift, the previous)`);
    return go;
  };
  const rows = lines.map((text, i) => element('tr', {},
    element('th', { scope: 'row' }, number$(i)),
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
// marked and the counts of the whole run; a line's number goes to the next
// step that runs it (with Shift, the previous): `toLine(where, back)`,
// once set.
export function codeBeside(program) {
  const tables$ = element('div', { class: 'beside', tabindex: '0', role: 'region',
                                   'aria-label': `${program.name}'s source, the lines running marked` });
  const box = element('div', { class: 'code-beside' },
    element('p', { class: 'ran-said' }, `${ranSaid} A line's number goes to the next step that runs ` +
            'it; with Shift held, to the step before that runs it.'), tables$);
  let toLine = () => {};
  const tables = new Map();
  let counts = new Map();
  let shown = null;
  return {
    box,
    set toLine(to) {
      toLine = to;
    },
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
          const t = sourceTable(source, `${file}: the lines running are marked`,
                                (where, back) => toLine(where, back));
          t.setCounts(counts);
          tables.set(file, t);
        }
        tables$.replaceChildren(...(tables.has(file) ? [tables.get(file).table] : []));
        shown = file;
      }
      const row = tables.get(file)?.highlight(lines);
      if (row) {
        tables$.scrollTop = Math.max(0, row.offsetTop - tables$.clientHeight / 2);
      }
    },
  };
}

// The calls running at a step, outermost first, each with the values its
// comparisons have shown (trace-run.js's lineSteps): a heading and a list.
export function callsBeside(label = 'Calls running') {
  const list = element('ol', { class: 'stack', 'aria-label': `${label}, outermost first` });
  return {
    box: element('div', { class: 'calls' }, element('h4', {}, label), list),
    show(stack) {
      list.replaceChildren(...stack.map((frame) => element('li', {},
        frame.values ? `${frame.function}: ${frame.values}` : frame.function)));
    },
  };
}
