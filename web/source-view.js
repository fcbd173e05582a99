// A program's source as the page shows it: each file a table of its lines
// with how many times each ran, and beside a stepper the file of the step
// running, its lines marked.
import { element, number } from './dom.js';
import { place } from './trace-run.js';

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
export function codeBeside(program) {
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
