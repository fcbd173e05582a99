// gridcut's checks of the page: the browser test's scenarios, run in
// Chromium and Firefox ESR on the site as it unpacks (web/browser-test.mjs
// gives each its `t`), and the trace test's checks of its traced build
// (web/trace-test.mjs).

export const scenarios = [
  ["gridcut's search, stepped", async (t) => {
    const { page, check, holds, text, ran, stepTo } = t;
    await page.waitForSelector('#gridcut .picture[data-search-steps]');
    const said = await text('#gridcut .picture p.searched');
    check('gridcut: why it prints a quarter of its walks',
          await text('#gridcut .picture > p.about'),
          'Each cut is completed twice, once from each of its halves, and a quarter-turn pairs ' +
          'the cuts that begin with a vertical step with those that begin with a horizontal one: ' +
          'so the program divides its walks by four and prints 509.');
    check('gridcut: the search in numbers', said,
          'The search called dfs 4,061 times; 4,040 steps were refused onto a marked point; ' +
          '2,036 walks reached the border. gridcut printed 509.');
    const steps = await page.$$eval('#gridcut ol.steps li', (items) => items.map((li) => li.textContent));
    check('gridcut: the first steps as text', steps.slice(0, 4).join(' | '), [
      'the centre (3, 3) marked',
      'the lead steps to (2, 3), the mirror to (4, 3) (1 step each way)',
      'the lead steps to (1, 3), the mirror to (5, 3) (2 steps each way)',
      'the lead steps to (0, 3), the mirror to (6, 3) (3 steps each way)'].join(' | '));
    check('gridcut: the first walk', steps[4], 'walk 1 completed: the lead is on the border at (0, 3)');
    await stepTo('#gridcut .picture .stepper', 4);
    check('gridcut, three steps each way: the centre and six points marked, lead and mirror drawn',
          await page.$eval('#gridcut .picture .split svg', (drawing) => [
            drawing.querySelectorAll('circle[r="5"]').length,
            drawing.querySelectorAll('circle[r="7"]').length,
            drawing.querySelector('polyline')?.getAttribute('points').split(' ').length]).then((a) => a.join(' ')),
          '7 2 7');
    const total = Number((await text('#gridcut .picture .stepper .position')).split(' of ')[1].replaceAll(',', ''));
    check('gridcut: dfs ran 4,061 times, as its source says',
          (await ran('gridcut', 'void dfs(point lead, point mirror) {')).join(' '), '4,061');
    await page.$eval('#gridcut-walk', (input) => { input.value = '2036'; input.dispatchEvent(new Event('change')); });
    holds('gridcut: walk 2036 jumped to', (await text('#gridcut .picture .stepper .step')).startsWith('walk 2,036 completed'));
    const middle = Math.ceil(total / 2);
    const [position, step] = await stepTo('#gridcut .picture .stepper', middle);
    check('gridcut: the middle of the search', position,
          `step ${middle.toLocaleString('en-US')} of ${total.toLocaleString('en-US')}`);
    check('gridcut: the middle step, as text in its list', await page.$eval('#gridcut ol.steps', (ol, k) =>
      ol.children[k - Number(ol.start)]?.textContent, middle), step);
    await page.$eval('#gridcut-walk', (input) => { input.value = '1.5'; input.dispatchEvent(new Event('change')); });
    holds('gridcut: walk 1.5 refused, saying what is accepted',
          (await text('#gridcut .picture .note')).startsWith('Type a whole number of walk from 1 to 2,036'));
  }],
  ['gridcut: every cut, its pieces following the cut', async (t) => {
    const { page, check, holds, text } = t;
    await page.waitForSelector('#gridcut .picture[data-cut]');
    const chart = await page.$$eval('#gridcut details.chart tr td:nth-child(2)', (cells) => cells.map((c) => c.textContent));
    check("gridcut's chart", chart.join(' '), '4 24 72 80 168 168 344 304 528 176 168');
    // Two side-by-side squares are in different pieces exactly when the
    // side between them is on the cut: checked on every cut.
    const wrong = await page.$eval('#gridcut .picture', async (picture) => {
      const next = [...picture.querySelectorAll('.controls button')].find((b) => b.textContent === 'Next' &&
        b.closest('[aria-label="Cuts"]'));
      const bad = [];
      for (let i = 0; i < 1018; i += 1) {
        const said = picture.querySelector('p.cut').textContent;
        const points = [...said.matchAll(/\((\d), (\d)\)/g)].map((m) => [Number(m[1]), Number(m[2])]);
        const sides = new Set();
        for (let j = 1; j < points.length; j += 1) {
          sides.add([points[j - 1], points[j]].map((p) => p.join(',')).sort().join(' '));
        }
        const piece = (r, c) => picture.querySelector(`rect:nth-of-type(${r * 6 + c + 1})`).dataset.piece;
        for (let r = 0; r < 6; r += 1) {
          for (let c = 0; c < 6; c += 1) {
            // The side to the right of (r, c) runs from (r, c + 1) to (r + 1, c + 1).
            if (c < 5 && (piece(r, c) !== piece(r, c + 1)) !== sides.has(`${r},${c + 1} ${r + 1},${c + 1}`)) {
              bad.push(`${said.split(',')[0]}: squares (${r}, ${c}) and (${r}, ${c + 1})`);
            }
            if (r < 5 && (piece(r, c) !== piece(r + 1, c)) !== sides.has(`${r + 1},${c} ${r + 1},${c + 1}`)) {
              bad.push(`${said.split(',')[0]}: squares (${r}, ${c}) and (${r + 1}, ${c})`);
            }
          }
        }
        next.click();
      }
      return bad;
    });
    check('gridcut: the pieces of every cut follow the cut', wrong.slice(0, 3).join('; '), '');
    check('gridcut: back to the first cut', await page.$eval('#gridcut .picture', (p) => p.dataset.cut), '1');
    for (const [typed, said] of [['1.5', 'Type a whole number from 1 to 1018; "1.5" is not one. Still showing cut 1.'],
      ['0', 'Type a whole number from 1 to 1018; "0" is not one. Still showing cut 1.'],
      ['2000', 'Type a whole number from 1 to 1018; "2000" is not one. Still showing cut 1.']]) {
      await page.$eval('#gridcut-cut', (input, v) => { input.value = v; input.dispatchEvent(new Event('change')); }, typed);
      check(`gridcut: cut ${typed} refused, saying what is accepted`,
            await page.$eval('#gridcut-cut', (input) => input.parentElement.nextElementSibling.textContent), said);
    }
    await page.$eval('#gridcut-cut', (input) => { input.value = '1018'; input.dispatchEvent(new Event('change')); });
    holds('gridcut: cut 1018 of 1018', (await text('#gridcut p.cut')).startsWith('Cut 1018 of 1018'));
    await (await page.$('#gridcut .picture')).screenshot({ path: t.shot('gridcut.png') });
  }],
];

// The picture drawn whole (its cuts arrive last), for the checks that read
// every part of the page.
export const ready = '#gridcut .picture[data-cut]';

// A problem on show: a cut typed that is no number.
export async function showProblem({ page }) {
  await page.$eval('#gridcut-cut', (input) => { input.value = 'abc'; input.dispatchEvent(new Event('change')); });
}

// Its traced build: the search's calls, refused steps and walks, and the
// marks.
export function trace({ check, traceOf, countOf, replay }) {
  const grid = traceOf('gridcut');
  check('gridcut: dfs called 4061 times',
        countOf(grid, 'gridcut/search.cpp', 'void dfs(point lead, point mirror) {'), 4061);
  check('gridcut: 4040 steps refused onto a marked point',
        countOf(grid, 'gridcut/search.cpp', 'continue;'), 4040);
  check('gridcut: 2036 walks', countOf(grid, 'gridcut/walked.cpp', 'void walked() { ++count; }'), 2036);
  check('gridcut: the lattice watched, 7 by 7', grid.exports.grid_side(), 7);
  const marks = [];
  replay(grid.trace, grid.map, (e) => { if (e.kind === 'store' && marks.length < 3) marks.push([e.position, e.value]); });
  check('gridcut: the centre marked, then the first step up and its mirror down', marks,
        [[24, 1], [17, 1], [31, 1]]);
}
