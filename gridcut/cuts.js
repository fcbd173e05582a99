// gridcut's cuts, each drawn with its two pieces, and a chart of the
// walks by their number of steps: from its explainer (explain.cpp), which
// runs the program's own dfs and records each walk.
import { button, element, problemBox, say, svg } from '../web/dom.js';

const cell = 40;
const pad = 14;

// Cut `at` of `facts` drawn: its squares shaded by piece, the cut over
// them; and said in words.
function drawCut(drawing, text, facts, at) {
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
  const each = (cut.points.length - 1) / 2;
  const squares = cut.pieces.flat().filter((piece) => piece === 0).length;
  text.textContent = `Cut ${at + 1} of ${facts.cuts.length}, ${each} steps each way ` +
    `from the centre: along the grid lines through ${cut.points.map(([r, c]) => `(${r}, ${c})`).join(' ')}. ` +
    `Its two pieces, shaded blue and orange, have ${squares} squares each and are each ` +
    'other\'s image under the half-turn.';
}

// The chart of walks by steps, as bars and as a table.
function drawChart(chart, table, bySteps) {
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
}

// The explainer's facts, or what went wrong.
async function factsOf(explain) {
  if (!explain) {
    return { wrong: 'The cuts cannot be drawn: this page was built without gridcut\'s explainer.' };
  }
  let answer;
  try {
    answer = await (await explain)();
  } catch (error) {
    answer = { error: `its explainer could not be loaded: ${error.message}` };
  }
  const wrong = answer.timeout ? 'the explainer ran too long and was stopped'
    : answer.error ?? answer.facts?.problem ?? null;
  return wrong ? { wrong: `The cuts could not be worked out: ${wrong}.` } : { facts: answer.facts };
}

// The cuts' part of the picture, filled in once the explainer answers.
export function cutsPart(container, explain) {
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
  const goCut = (to) => {
    if (facts) {
      at = (to + facts.cuts.length) % facts.cuts.length;
      cutNote.textContent = '';
      drawCut(drawing, cutText, facts, at);
      cutBox.value = String(at + 1);
      container.dataset.cut = String(at + 1);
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
  const part = element('div', { hidden: '' },
    element('h3', {}, 'Every cut, drawn'),
    element('div', { class: 'controls', role: 'group', 'aria-label': 'Cuts' },
      button('Previous', () => goCut(at - 1)), button('Next', () => goCut(at + 1)),
      element('label', { for: 'gridcut-cut', class: 'inline' }, 'Cut'), cutBox, of),
    cutNote, drawing, cutText,
    element('h3', {}, 'Completed walks by number of steps'),
    chart,
    element('details', { class: 'chart' }, element('summary', {}, 'The chart\'s numbers'), table));
  const problem = problemBox();
  factsOf(explain).then((got) => {
    if (got.wrong) {
      say(problem, got.wrong);
      return;
    }
    ({ facts } = got);
    cutBox.max = String(facts.cuts.length);
    of.textContent = `of ${facts.cuts.length}`;
    drawChart(chart, table, facts.bySteps);
    part.hidden = false;
    goCut(0);
  });
  return { problem, part };
}
