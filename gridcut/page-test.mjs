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
    // The lines marked are those running: the centre marked in main, after
    // binaryio returns; each step back on the two lines that clear.
    const running = (k) => stepTo('#gridcut .picture .stepper', k).then(() => page.$eval('#gridcut .beside', (box) => ({
      file: box.querySelector('caption')?.textContent.split(':')[0],
      code: [...box.querySelectorAll('tr.running td.code')].map((td) => td.textContent.trim()),
    })));
    const centre = await running(1);
    holds(`gridcut: the centre marked on main.cpp's line that marks it (${centre.file}: ${centre.code.join(' | ')})`,
          centre.file === 'gridcut/main.cpp' && centre.code.includes('used[3][3] = 1;'));
    const back = await running(steps.findIndex((step) => step.startsWith('back:')) + 1);
    check('gridcut: a step back marked on the two lines that clear the marks', `${back.file}: ${back.code.join(' | ')}`,
          'gridcut/search.cpp: used[next.row][next.col] = 0; | used[image.row][image.col] = 0;');
    await stepTo('#gridcut .picture .stepper', 4);
    check('gridcut, three steps each way: the centre and six points marked, lead and mirror drawn',
          await page.$eval('#gridcut .picture .split svg', (drawing) => [
            drawing.querySelectorAll('circle[r="5"]').length,
            drawing.querySelectorAll('circle[r="7"]').length,
            drawing.querySelector('polyline')?.getAttribute('points').split(' ').length]).then((a) => a.join(' ')),
          '7 2 7');
    // Where they are drawn: the lead on (0, 3) and the mirror on (6, 3), by
    // the row and column numbers along the edges.
    check('gridcut, three steps each way: the lead and the mirror where their rows and columns are numbered',
          await page.$eval('#gridcut .picture .split svg', (drawing) => {
            const column = (k) => drawing.querySelector(`text[data-column="${k}"]`)?.getAttribute('x');
            const row = (k) => Number(drawing.querySelector(`text[data-row="${k}"]`)?.getAttribute('y')) - 4;
            const [lead, mirror] = [...drawing.querySelectorAll('circle[r="7"]')];
            return [lead.getAttribute('cx') === column(3), Number(lead.getAttribute('cy')) === row(0),
                    mirror.getAttribute('cx') === column(3), Number(mirror.getAttribute('cy')) === row(6)].join(' ');
          }), 'true true true true');
    await stepTo('#gridcut .picture .stepper', 7);
    check('gridcut: a step to the side drawn on its own column',
          await page.$eval('#gridcut .picture .split svg', (drawing) => {
            const [lead] = [...drawing.querySelectorAll('circle[r="7"]')];
            const columns = [...drawing.querySelectorAll('text[data-column]')];
            const rows = [...drawing.querySelectorAll('text[data-row]')];
            const c = columns.find((n) => n.getAttribute('x') === lead.getAttribute('cx'))?.textContent;
            const r = rows.find((n) => Number(n.getAttribute('y')) - 4 === Number(lead.getAttribute('cy')))?.textContent;
            return `(${r}, ${c})`;
          }), /the lead steps to (\(\d, \d\))/.exec(steps[6])?.[1] ?? steps[6]);
    // To the next walk, refused step and step back from the first step.
    const kinds = [['walk completed', 'walk '], ['refused step', 'the lead cannot step'], ['step back', 'back:']];
    for (const [kind, start] of kinds) {
      await stepTo('#gridcut .picture .stepper', 1);
      await page.$$eval('#gridcut .picture .stepper button', (buttons, wanted) =>
        buttons.find((b) => b.textContent === wanted)?.click(), `Next ${kind}`);
      check(`gridcut: Next ${kind} from the first step`,
            (await text('#gridcut .picture .stepper .position')).split(' ')[1],
            (steps.findIndex((step) => step.startsWith(start)) + 1).toLocaleString('en-US'));
    }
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
          (await text('#gridcut .picture p.note.walk')).startsWith('Type a whole number of walk from 1 to 2,036'));
    // The calls running: main, then one call of dfs for the centre and
    // one for each step out, each with its lead and mirror; walked on top
    // once a walk is complete.
    const calls = async (k) => {
      await stepTo('#gridcut .picture .stepper', k);
      return (await page.$$eval('#gridcut .picture ol.stack li', (items) => items.map((li) => li.textContent))).join(' | ');
    };
    check('gridcut: the calls running at the first walk', await calls(5), [
      'main', 'dfs: lead (3, 3), mirror (3, 3)', 'dfs: lead (2, 3), mirror (4, 3)',
      'dfs: lead (1, 3), mirror (5, 3)', 'dfs: lead (0, 3), mirror (6, 3)', 'walked'].join(' | '));
    const refused = steps.findIndex((step) => step.startsWith('the lead cannot step')) + 1;
    const leads = [...steps.slice(0, refused).join('\n').matchAll(/the lead steps to (\(\d, \d\))|back: (\(\d, \d\))/g)]
      .reduce((path, [, to, from]) => (to ? [...path, to] : path.slice(0, -1)), []);
    const atRefused = (await calls(refused)).split(' | ');
    check(`gridcut: the calls running at the first refused step, one for each step out (${steps[refused - 1]})`,
          atRefused.slice(2).map((call) => /lead (\(\d, \d\))/.exec(call)?.[1]).join(' '), leads.join(' '));
    // A line's number: to the next step that runs it.
    await stepTo('#gridcut .picture .stepper', 1);
    await stepTo('#gridcut .picture .stepper', 2);
    const [toTest] = await t.toLine('#gridcut .picture', 'if (used[next.row][next.col] == 1) {');
    check("gridcut: the line that tests a mark, from the second step: the first step refused",
          toTest, `step ${refused.toLocaleString('en-US')} of ${total.toLocaleString('en-US')}`);
    // A link to a step opens the page at that step.
    await stepTo('#gridcut .picture .stepper', middle);
    const href = await t.linkTo('#gridcut .picture');
    check('gridcut: the link to the middle step', new URL(href).hash, `#gridcut-search=${middle}`);
    check('gridcut: the link opened, at its step', await t.visit(href, async (other) => {
      await other.waitForSelector('#gridcut .picture[data-search-steps]');
      return other.$eval('#gridcut .picture .stepper', (box) => [box.querySelector('.position').textContent,
                                                                  box.querySelector('.step').textContent]);
    }).then((shown) => shown.join(' | ')), `step ${middle.toLocaleString('en-US')} of ` +
          `${total.toLocaleString('en-US')} | ${step}`);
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
        // Each square's piece by where it is drawn: its column from x, its
        // row from y.
        const rects = [...picture.querySelectorAll('rect[data-piece]')];
        const left = Math.min(...rects.map((r) => Number(r.getAttribute('x'))));
        const top = Math.min(...rects.map((r) => Number(r.getAttribute('y'))));
        const size = Number(rects[0].getAttribute('width'));
        const byPlace = new Map(rects.map((r) => [
          `${(Number(r.getAttribute('y')) - top) / size},${(Number(r.getAttribute('x')) - left) / size}`,
          r.dataset.piece]));
        const piece = (r, c) => byPlace.get(`${r},${c}`);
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

// The words say the lead point is dark and the mirror point light, and
// the cut's pieces blue and orange: so they are drawn, in each scheme.
export async function inScheme({ page, check, holds, stepTo }, scheme) {
  await stepTo('#gridcut .picture .stepper', 2);
  const drawn = await page.$eval('#gridcut .picture .split svg', (drawing) => {
    // Relative luminance, as WCAG defines it, of a computed colour.
    const luminance = (colour) => {
      const [r, g, b] = colour.match(/[0-9.]+/g).slice(0, 3).map((c) => {
        const v = Number(c) / 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [lead, mirror] = [...drawing.querySelectorAll('circle[r="7"]')]
      .map((circle) => luminance(getComputedStyle(circle).fill));
    return { lead, mirror };
  });
  holds(`gridcut, ${scheme}: the lead point drawn darker than the mirror point ` +
        `(luminance ${drawn.lead?.toFixed(3)} and ${drawn.mirror?.toFixed(3)})`, drawn.lead < drawn.mirror);
  const words = await page.$eval('#gridcut .picture', (picture) => picture.textContent);
  holds(`gridcut, ${scheme}: the words say the lead dark and the mirror light`,
        words.includes('the lead point (filled, dark)') && words.includes('the mirror point (filled, light)'));
  const pieces = await page.$eval('#gridcut .picture', (picture) => {
    const hue = (colour) => {
      const [r, , b] = colour.match(/[0-9.]+/g).map(Number);
      return b > r ? 'blue' : 'orange';
    };
    return [...new Set([...picture.querySelectorAll('rect[data-piece]')]
      .map((rect) => hue(getComputedStyle(rect).fill)))].sort().join(' and ');
  });
  check(`gridcut, ${scheme}: the pieces shaded blue and orange, as said`, pieces, 'blue and orange');
  holds(`gridcut, ${scheme}: the words say the pieces are blue and orange`,
        (await page.$eval('#gridcut p.cut', (p) => p.textContent)).includes('shaded blue and orange'));
}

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
