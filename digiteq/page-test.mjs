// digiteq's checks of the page: the browser test's scenarios, run in
// Chromium and Firefox ESR on the site as it unpacks (web/browser-test.mjs
// gives each its `t`), and the trace test's checks of its traced build
// (web/trace-test.mjs).

export const scenarios = [
  ["digiteq's search and solutions", async (t) => {
    const { page, check, holds, text, ran, stepTo } = t;
    const digits = await text('#digiteq .picture');
    holds('digiteq: 11/3 and 41/9', digits.includes('726/198 = 5 + 4/3 + 11/3 = 10') &&
          digits.includes('738/162 = 5 + 4/9 + 41/9 = 10'));
    const whole = await page.$$eval('#digiteq li.whole', (items) => items.map((li) => li.textContent.split(' =')[0]));
    check('digiteq: the solutions whose fractions are both whole', whole.join(' | '),
          '3 + 5/1 + 972/486 | 4 + 9/3 + 528/176 | 5 + 3/1 + 972/486 | 6 + 4/2 + 358/179 | 6 + 4/2 + 718/359');
    holds('digiteq: the shaded count said', digits.includes(`The ${whole.length} shaded ones`));
    holds('digiteq: 362,880 full placements tested, 29 held',
          digits.includes('the exact test, ran 362,880 times, once for each full placement, and held 29 times'));
    check('digiteq: the exact test ran 362,880 times, as its source says',
          (await ran('digiteq', 'if ((A * C + B) * GHI + C * DEF == 10 * C * GHI) {')).join(' '), '362,880');
    const shape = (code) => page.$$eval('#digiteq table.shape tr', (rows, start) => rows
      .filter((row) => row.cells[1]?.textContent.startsWith(start)).map((row) => row.cells[2].textContent).join(' '), code);
    check('digiteq: the tests of the nine loops', await shape('for '),
          '10 90 720 5,040 30,240 151,200 604,800 1,814,400 3,628,800');
    check('digiteq: the digits refused at each of the eight inner loops', await shape('continue;'),
          '9 144 1,512 12,096 75,600 362,880 1,270,080 2,903,040');
    const said = /counted ([\d,]+) events: each of the ([\d,]+) blocks of code it entered and each of the ([\d,]+) comparisons/
      .exec(digits);
    const n = (i) => Number(said?.[i].replaceAll(',', ''));
    holds(`digiteq: its events said as the blocks entered and the comparisons made, adding up (${said?.[0]})`,
          said !== null && n(2) + n(3) === n(1) && n(3) > 362880);
    check("digiteq: the stepper's limit said",
          await text('#digiteq .picture p.limit'),
          "The steps are the run's first 2,000 blocks of code: they show the search begin. To see one found, " +
          'step around a solution.');
    const [position, step] = await stepTo('#digiteq .picture .stepper', 3);
    check('digiteq: the third block', position, 'step 3 of 2,000');
    holds(`digiteq: the third block's line running (${step})`, step.includes('line 25: for (int a = 1; a <= 9; ++a) {') &&
          step.includes('1 <= 9 is true'));
    check('digiteq: the line running marked beside it',
          await page.$$eval('#digiteq .beside tr.running th', (rows) => rows.map((r) => r.textContent).join(' ')), '25');
    // Around each solution: the traced build run again from just before
    // it; the step that writes it shows the nine digits it placed, as the
    // line digiteq wrote gives them.
    await page.waitForSelector('#digiteq .picture[data-solutions-found]');
    check('digiteq: every solution found in the run',
          await page.$eval('#digiteq .picture', (box) => box.dataset.solutionsFound), '29');
    const written = (await text('#digiteq .stdout pre')).split('\n').filter((line) => / /.test(line));
    const around = async (k, how) => {
      const before = await text('#digiteq .picture p.limit');
      check(`digiteq, solution ${k}: the run again said while it runs`, await how(),
            `Running the traced build again to solution ${k}…`);
      await page.waitForFunction((old) => {
        const said = document.querySelector('#digiteq .picture p.limit').textContent;
        return said !== old && !said.startsWith('Running');
      }, {}, before);
      const shown = await page.$eval('#digiteq .picture', (box) => ({
        position: box.querySelector('.stepper .position').textContent,
        step: box.querySelector('.stepper .step').textContent,
        loops: [...box.querySelectorAll('.loops ol.stack li')]
          .map((li) => li.textContent.split(' = ')[1]).join(''),
        limit: box.querySelector('p.limit').textContent,
      }));
      const digits = written[k - 1].split(' ').join('');
      check(`digiteq, solution ${k}: the step that writes it, with the nine digits placed`,
            `${shown.step.split(': ')[0]}: ${shown.loops}`, `main, line 79, then 80: ${digits}`);
      holds(`digiteq, solution ${k}: where the run found it said (${shown.limit})`,
            new RegExp(`^The steps are 2,000 blocks of code around solution ${k} of 29, which the run found at its ` +
                       `event [\\d,]+ of [\\d,]+; step ${shown.position.split(' ')[1]} writes it.$`).test(shown.limit));
      return shown;
    };
    // Each way to a solution returns what the page says at once.
    const typeIn = (k) => () => page.$eval('#digiteq-solution', (box, n) => {
      box.value = String(n);
      box.dispatchEvent(new Event('change'));
      return box.closest('.picture').querySelector('p.limit').textContent;
    }, k);
    const press = (name) => page.$$eval('#digiteq .picture button', (all, wanted) => {
      all.find((b) => b.textContent === wanted)?.click();
      return document.querySelector('#digiteq .picture p.limit').textContent;
    }, name);
    const first = await around(1, typeIn(1));
    await stepTo('#digiteq .picture .stepper', 1);
    await press('Next solution found');
    check('digiteq: Next solution found, from the first step around solution 1',
          await text('#digiteq .picture .stepper .position'), first.position);
    await around(2, () => press('Next solution'));
    await around(29, typeIn(29));
    await press('Next solution');
    check('digiteq: no solution after the 29th, said', await text('#digiteq .picture p.note'),
          'Type a whole number of solution from 1 to 29.');
    await around(28, () => press('Previous solution'));
    // A link to a step around a solution opens the page there.
    await stepTo('#digiteq .picture .stepper', 7);
    const href = await t.linkTo('#digiteq .picture');
    const here = await text('#digiteq .picture .stepper .step');
    check('digiteq: the link names the step and the solution', new URL(href).hash, '#digiteq-lines=7&digiteq-solution=28');
    check('digiteq: the link opened, at its step around its solution', await t.visit(href, async (other) => {
      await other.waitForFunction(() => document.querySelector('#digiteq .picture .position')?.textContent.startsWith('step 7 '));
      return other.$eval('#digiteq .picture', (box) => [/solution \d+ of \d+/.exec(box.querySelector('p.limit').textContent)?.[0],
                                                          box.querySelector('.stepper .step').textContent]);
    }).then((shown) => shown.join(' | ')), `solution 28 of 29 | ${here}`);
    await (await page.$('#digiteq .picture')).screenshot({ path: t.shot('digiteq.png') });
  }],
];

// Its traced build: more events than the trace keeps, every block still
// counted.
export function trace({ check, traceOf, countOf }) {
  const digits = traceOf('digiteq');
  check('digiteq: the exact test ran 362880 times', countOf(digits, 'digiteq/main.cpp',
        'if ((A * C + B) * GHI + C * DEF == 10 * C * GHI) {'), 362880);
  check('digiteq: 29 held', countOf(digits, 'digiteq/main.cpp',
        'std::printf("%d %d %d %d %d\\n", A, B, C, DEF, GHI);'), 29);
  check('digiteq: the first events kept, as many as the trace holds',
        digits.trace.records.length / digits.trace.words, digits.trace.capacity);
  check('digiteq: the events past them counted', digits.trace.events > digits.trace.capacity, true);
}
