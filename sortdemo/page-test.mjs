// sortdemo's checks of the page: the browser test's scenarios, run in
// Chromium and Firefox ESR on the site as it unpacks (web/browser-test.mjs
// gives each its `t`), and the trace test's checks of its traced build
// (web/trace-test.mjs); and its lab's scenarios (lab-test.mjs).

import { scenarios as lab } from './lab-test.mjs';

export const scenarios = [
  ["sortdemo's contracts and their proof", async (t) => {
    const { page, check, holds, shown, builtProgram } = t;
    const proof = builtProgram('sortdemo').proof;
    const contracts = await page.$eval('#sortdemo .contracts', (details) => ({
      hidden: details.hidden,
      proof: details.querySelector('.proof').textContent,
      routines: [...details.querySelectorAll('.contract')].map((figure) => ({
        declaration: figure.querySelector('figcaption').textContent,
        words: figure.querySelector('p').textContent,
        acsl: figure.querySelector('pre').textContent,
      })),
      definitions: details.querySelector('.definitions pre').textContent,
    }));
    check('sortdemo: its contracts shown', contracts.hidden, false);
    check('sortdemo: the contracts of swap, partition and quicksort',
          contracts.routines.map((r) => r.declaration.replace(/\(.*/, '')).join(', '),
          'void swap, int partition, void quicksort');
    for (const [i, routine] of proof.routines.entries()) {
      const on = contracts.routines[i] ?? {};
      check(`sortdemo: ${routine.name}'s contract in words`, on.words, routine.words);
      check(`sortdemo: ${routine.name}'s contract in ACSL`, on.acsl, routine.acsl);
      holds(`sortdemo: ${routine.name}'s ACSL states what it assigns and ensures`,
            /assigns/.test(on.acsl ?? '') && /ensures/.test(on.acsl ?? ''));
    }
    check('sortdemo: the definitions the contracts use', contracts.definitions, proof.definitions);
    holds(`sortdemo: the proof's result (${contracts.proof})`, proof.result
      ? /^Proved when this page was built: proved (\d+)\/\1 with Frama-C /.test(contracts.proof)
      : contracts.proof.startsWith('This page was built without running the proof'));
  }],
  ['the bytes that cannot be seen, marked', async (t) => {
    const { page, check, marks } = t;
    check('sortdemo: its line end marked', await marks('#sortdemo .stdout pre'), '"⏎"');
    check('sortdemo: its empty standard error marked', await marks('#sortdemo .stderr pre'),
          '"(nothing written)"');
    check('sortdemo: the blank at the end of its line marked',
          await page.$eval('#sortdemo .stdout pre .blank', (blank) => blank.textContent), ' ');
  }],
  ["sortdemo's traced run, step by step", async (t) => {
    const { page, check, holds, text, ran, stepTo, openAll, builtProgram } = t;
    await openAll();
    await page.waitForSelector('#sortdemo .picture[data-steps]');
    const steps = await page.$$eval('#sortdemo ol.steps li', (items) => items.map((li) => li.textContent));
    check('sortdemo: the demonstration list, from the traced run',
          await page.$eval('#sortdemo-list', (input) => input.value), '5 13 6 24 2 8 19 27 6 12 1 17');
    holds('sortdemo: the first comparison, 0 >= 11', steps[0]?.endsWith('0 >= 11 is false'));
    holds('sortdemo: the left scan compares 13 >= 5', steps.some((step) => step.includes('13 >= 5 is true')));
    holds('sortdemo: the right scan compares 17 > 5', steps.some((step) => step.includes('17 > 5 is true')));
    const exchanges = steps.filter((step) => step.includes('exchange positions'));
    holds(`sortdemo: the first exchange at positions 1 and 10 (${exchanges[0]})`,
          exchanges[0]?.includes('exchange positions 1 and 10: 5 1 6 24 2 8 19 27 6 12 13 17'));
    // The pivot's move: the exchange partition's last line makes.
    const sortSource = builtProgram('sortdemo').sources.find((s) => s.path === 'sortdemo/sort.cpp').text
      .split('\n');
    const pivotLine = sortSource.findIndex((line) => line.trim() === 'swap(arr, lo, right);') + 1;
    check("sortdemo: the first partition's pivot moved into place", exchanges[2],
          `swap, called from partition 0..11 at line ${pivotLine}: exchange positions 0 and 2: ` +
          '2 1 5 24 6 8 19 27 6 12 13 17');
    const quicksortLine = sortSource.findIndex((line) => line.trim() === 'if (lo >= hi) {') + 1;
    holds('sortdemo: the call on 0..1, at depth 2, returns at once only after its test',
          steps.includes(`line ${quicksortLine}, in quicksort 0..1 (depth 2): 0 >= 1 is false`) &&
          steps.includes(`line ${quicksortLine}, in quicksort 0..0 (depth 3): 0 >= 0 is true`));
    const arrays = ['2 1 5 24 6 8 19 27 6 12 13 17', '1 2 5 24 6 8 19 27 6 12 13 17',
                    '1 2 5 13 6 8 19 17 6 12 24 27', '1 2 5 6 6 8 12 13 17 19 24 27'];
    let from = 0;
    for (const array of arrays) {
      const found = exchanges.findIndex((step, i) => i >= from && step.endsWith(`: ${array}`));
      holds(`sortdemo's exchanges reach ${array} in order`, found >= 0);
      from = found + 1;
    }
    check('sortdemo: the steps counted', await text('#sortdemo .picture .about'),
          `${steps.length} steps: ${steps.length - exchanges.length} comparisons and ` +
          `${exchanges.length} exchanges, from the run of sortdemo's own quicksort, partition ` +
          "and swap, built with the compiler's tracing.");
    check("sortdemo: the left scan's comparison ran 20 times",
          (await ran('sortdemo', 'if (arr[left] >= pivot) {')).join(' '), '20');
    check("sortdemo: the right scan's comparison ran 23 times",
          (await ran('sortdemo', '} while (arr[right] > pivot);')).join(' '), '23');
    // Stepping: each position's text is that step of the list, with its
    // boxes and stack.
    const picture = '#sortdemo .picture';
    for (const k of [1, 2, Math.ceil(steps.length / 2), steps.length]) {
      const [position, step] = await stepTo(`${picture} .stepper`, k);
      check(`sortdemo: step ${k}'s position`, position, `step ${k} of ${steps.length}`);
      check(`sortdemo: step ${k}'s text`, step, steps[k - 1]);
    }
    await page.click(`${picture} .controls button:nth-of-type(1)`);
    check('sortdemo: Previous from the last step',
          (await text(`${picture} .position`)), `step ${steps.length - 1} of ${steps.length}`);
    const [, firstExchange] = await stepTo(`${picture} .stepper`, steps.indexOf(exchanges[0]) + 1);
    check('sortdemo: the first exchange drawn',
          await page.$$eval(`${picture} .cell.moved .index`, (cells) => cells.map((c) => c.textContent).join(' ')),
          '1 10');
    holds(`sortdemo: the stack at the first exchange (${firstExchange})`,
          (await page.$$eval(`${picture} ol.stack li`, (items) => items.map((li) => li.textContent)))
            .join(' | ') === 'quicksort 0..11 | partition 0..11 | swap');
    // The arrow keys on the speed menu change the speed, and do not step.
    await stepTo(`${picture} .stepper`, 5);
    await page.focus('#sortdemo-steps-speed');
    await page.keyboard.press('ArrowRight');
    check('sortdemo: the arrow keys on the speed menu do not step',
          await text(`${picture} .position`), `step 5 of ${steps.length}`);
    // Play moves on by itself; a second press pauses. Slowly: it must
    // not reach the end between the two presses, however busy the machine.
    await stepTo(`${picture} .stepper`, 1);
    await page.select('#sortdemo-steps-speed', '1');
    await page.click(`${picture} .stepper button[aria-pressed]`);
    await page.waitForFunction((box) => !document.querySelector(box).textContent.startsWith('step 1 of'),
                               {}, `${picture} .position`);
    await page.click(`${picture} .stepper button[aria-pressed]`);
    check('sortdemo: Play, then paused', await page.$eval(`${picture} .stepper button[aria-pressed]`,
                                                          (b) => `${b.textContent} ${b.getAttribute('aria-pressed')}`),
          'Play false');
    // The calls running, at every step: quicksort's ranges nested, each
    // inside the one that called it, as many as the step's depth, and the
    // innermost the step's own.
    const stacks = await page.$eval(`${picture} .stepper`, (box) => {
      const slider = box.querySelector('input[type="range"]');
      const all = [];
      for (let k = 1; k <= Number(slider.max); k += 1) {
        slider.value = String(k);
        slider.dispatchEvent(new Event('input'));
        all.push({ step: box.querySelector('.step').textContent,
                   stack: [...box.closest('.picture').querySelectorAll('ol.stack li')].map((li) => li.textContent) });
      }
      return all;
    });
    const unnested = stacks.filter(({ step, stack }) => {
      const ranges = stack.map((frame) => /^(\w+) (-?\d+)\.\.(-?\d+)$/.exec(frame)).filter(Boolean)
        .map(([, fn, lo, hi]) => ({ fn, lo: Number(lo), hi: Number(hi) }));
      const nested = ranges.every((r, i) => i === 0 ||
        (r.lo >= ranges[i - 1].lo && r.hi <= ranges[i - 1].hi && !(ranges[i - 1].fn === 'partition')));
      const depth = /\(depth (\d+)\)/.exec(step);
      const quicksorts = ranges.filter((r) => r.fn === 'quicksort').length;
      const own = /, in (\w+ -?\d+\.\.-?\d+) \(depth/.exec(step)?.[1];
      const innermost = stack.filter((frame) => frame !== 'swap').at(-1);
      return !nested || (depth && Number(depth[1]) !== quicksorts) || (own && own !== innermost);
    });
    check(`sortdemo: the calls running nested and as deep as each of the ${stacks.length} steps says`,
          unnested.slice(0, 2).map(({ step, stack }) => `${step}: ${stack.join(' | ')}`).join('; '), '');
    // To the next and the previous exchange, and none before the first.
    const jump = (name) => page.$$eval(`${picture} .stepper button`, (buttons, wanted) =>
      buttons.find((b) => b.textContent === wanted)?.click(), name);
    const at = async () => (await text(`${picture} .position`)).split(' ')[1];
    await stepTo(`${picture} .stepper`, 1);
    const exchangeSteps = steps.map((step, i) => (step.includes('exchange positions') ? String(i + 1) : null))
      .filter(Boolean);
    await jump('Next exchange');
    const first = await at();
    await jump('Next exchange');
    const second = await at();
    await jump('Previous exchange');
    const back = await at();
    await jump('Previous exchange');
    check('sortdemo: Next exchange twice, then Previous exchange twice',
          [first, second, back, await at(), await text(`${picture} .stepper p.note`)].join(' | '),
          [...exchangeSteps.slice(0, 2), exchangeSteps[0], exchangeSteps[0], 'There is no earlier exchange.'].join(' | '));
    // The values the call running has compared, read from its
    // comparisons and the positions their loads read.
    await stepTo(`${picture} .stepper`, steps.indexOf(exchanges[0]) + 1);
    check('sortdemo: the values partition has compared, at the first exchange', await text(`${picture} p.values`),
          'The values partition 0..11 has compared: left = 1, hi = 11, arr[left] = 13, pivot = 5, ' +
          'arr[right] = 1, right = 10.');
    await stepTo(`${picture} .stepper`, 1);
    check('sortdemo: the values quicksort has compared, at the first step', await text(`${picture} p.values`),
          'The values quicksort 0..11 has compared: lo = 0, hi = 11.');
    // A line's number: to the next step that runs it, and with Shift to
    // the one before.
    const testLine = sortSource.findIndex((line) => line.trim() === 'if (left >= right) {') + 1;
    const runs = steps.flatMap((step, i) => (step.startsWith(`line ${testLine},`) ? [String(i + 1)] : []));
    const moves = [];
    for (const back of [false, false, true, true]) {
      const [position, note] = await t.toLine(picture, 'if (left >= right) {', back);
      moves.push(`${position.split(' ')[1]}${note ? ` (${note})` : ''}`);
    }
    check(`sortdemo: line ${testLine}'s number, twice, then twice with Shift`, moves.join(' | '),
          [runs[0], runs[1], runs[0], `${runs[0]} (Line ${testLine} does not run before this step.)`].join(' | '));
    await page.click(`${picture} .controls button:nth-of-type(2)`);
    check('sortdemo: what the line\'s number said, gone once the stepper moves on',
          await text(`${picture} .stepper > p.note`), '');
    // What "ran" counts, said once beside each program's source and once
    // beside each stepper's.
    const said = await page.$$eval('.ran-said', (all) => all.map((p) => p.textContent));
    const pictures = await page.$$eval('.picture .stepper', (all) => all.length);
    holds(`the "ran" column said ${said.length} times, for ${t.programs.length} sources and ${pictures} steppers`,
          said.length === t.programs.length + pictures && said.every((one) =>
            one.startsWith("ran: how many times the line's code ran in the last run, blank where a line has none. " +
                           "A loop's line counts the tests of its loop") &&
            one.includes('a for (;;) line, which tests nothing, counts the passes that went back to its top')));
    // Its loop with no test counts the passes that went back to its top:
    // one for each exchange its loop makes.
    const loopSwap = sortSource.findIndex((line) => line.trim() === 'swap(arr, left, right);') + 1;
    check('sortdemo: for (;;) ran once for each exchange its loop made',
          (await ran('sortdemo', 'for (;;) {')).join(' '),
          String(exchanges.filter((step) => step.includes(`at line ${loopSwap}:`)).length));
    await (await page.$(picture)).screenshot({ path: t.shot('sortdemo.png') });
  }],
  ['sortdemo, lists of its own', async (t) => {
    const { page, check, text } = t;
    const ownList = async (list) => {
      const before = await page.$eval('#sortdemo ol.steps', (ol) => ol.textContent);
      await page.$eval('#sortdemo-list', (input) => { input.value = ''; });
      await page.type('#sortdemo-list', list);
      await page.click('#sortdemo .list-form button[type="submit"]');
      await page.waitForFunction((old) => document.querySelector('#sortdemo ol.steps').textContent !== old,
                                 {}, before);
      return page.$$eval('#sortdemo ol.steps li', (items) => items.map((li) => li.textContent));
    };
    const sorted = (own) => own.filter((step) => step.includes('exchange positions')).pop()?.split(': ').pop();
    let own = await ownList('5 4 3 2 1');
    check('sortdemo, 5 4 3 2 1: sorted', sorted(own), '1 2 3 4 5');
    own = await ownList('7 7 7 7 7');
    check('sortdemo, five equal keys: the first partition\'s exchanges',
          own.filter((step) => step.includes('exchange')).slice(0, 3)
            .map((step) => step.replace(/^.*(exchange positions \d+ and \d+).*$/, '$1')).join(' | '),
          'exchange positions 1 and 4 | exchange positions 2 and 3 | exchange positions 0 and 2');
    own = await ownList('2147483647, -2147483648, 0');
    check('sortdemo, extreme values sorted', sorted(own), '-2147483648 0 2147483647');
    await page.$eval('#sortdemo-list', (input) => { input.value = '1 x 2'; });
    await page.click('#sortdemo .list-form button[type="submit"]');
    check('sortdemo: a word that is no integer, said, with the list the steps are still of',
          await text('#sortdemo .picture .problem'), '"x" is not an integer. The steps below are ' +
          'still those of the list sorted before: 2147483647 -2147483648 0.');
    own = await ownList('5');
    check('sortdemo, one number: its one step counted in the singular',
          (await text('#sortdemo .picture .about')).split(',')[0], '1 step: 1 comparison and 0 exchanges');
    // A link to a step of a list of one's own opens that list at that step.
    own = await ownList('9 3 7 1');
    await t.stepTo('#sortdemo .picture .stepper', 6);
    const href = await t.linkTo('#sortdemo .picture');
    check('sortdemo: the link names the step and the list', new URL(href).hash, '#sortdemo-steps=6&sortdemo-list=9%2C3%2C7%2C1');
    check('sortdemo: the link said', await text('#sortdemo .picture .linked'), `The address now opens step 6: ${href}`);
    check('sortdemo: the link opened, at its step of its list', await t.visit(href, async (other) => {
      await other.waitForFunction(() => document.querySelector('#sortdemo .position')?.textContent.startsWith('step 6 '));
      return other.$eval('#sortdemo .picture', (box) => [box.querySelector('#sortdemo-list').value,
                                                          box.querySelector('.stepper .step').textContent]);
    }).then((shown) => shown.join(' | ')), `9 3 7 1 | ${own[5]}`);
    await page.click('#sortdemo .list-form button[type="button"]');
    await page.waitForFunction(() => document.querySelector('#sortdemo .picture .problem').hidden);
  }],
  ...lab,
];

// The picture drawn whole, for the checks that read every part of the page.
export const ready = '#sortdemo .picture[data-steps]';

// In each scheme, axe-core on a step that has just exchanged two boxes.
export async function inScheme(t, scheme) {
  const steps = await t.page.$$eval('#sortdemo ol.steps li', (items) => items.map((li) => li.textContent));
  await t.stepTo('#sortdemo .picture .stepper', steps.findIndex((step) => step.includes('exchange positions')) + 1);
  t.check(`sortdemo, ${scheme}: stepped to an exchange`,
          await t.page.$$eval('#sortdemo .cell.moved', (cells) => cells.length), 2);
  await t.axe(`${scheme}, sortdemo at an exchange`);
}

// Its traced build: the demonstration's every comparison and exchange,
// and the harness's own lists.
export function trace({ check, traceOf, countOf, replay }) {
  const sort = traceOf('sortdemo');
  check("sortdemo: the left scan's comparison ran 20 times",
        countOf(sort, 'sortdemo/sort.cpp', 'if (arr[left] >= pivot) {'), 20);
  check("sortdemo: the right scan's comparison ran 23 times",
        countOf(sort, 'sortdemo/sort.cpp', '} while (arr[right] > pivot);'), 23);
  const events = [];
  replay(sort.trace, sort.map, (e) => { events.push(e); });
  const stores = events.filter((e) => e.kind === 'store');
  check('sortdemo: the list sorted, stored first', stores.slice(0, 12).map((e) => e.value),
        [5, 13, 6, 24, 2, 8, 19, 27, 6, 12, 1, 17]);
  check('sortdemo: the first exchange, of positions 1 and 10',
        stores.slice(12, 14).map((e) => [e.position, e.value, e.block.function]),
        [[1, 1, 'swap'], [10, 13, 'swap']]);
  const compares = events.filter((e) => e.kind === 'compare');
  check('sortdemo: the first comparisons, their operators and values',
        compares.slice(0, 4).map((e) => `${e.a} ${e.op} ${e.b}`),
        ['0 >= 11', '0 < 11', '13 >= 5', '17 > 5']);
  check('sortdemo: the left scan read position 1 before comparing 13',
        events.slice(0, events.indexOf(compares[2])).filter((e) => e.kind === 'load').pop()?.position, 1);

  // sortdemo's harness: a list of one's own, and the lengths it refuses.
  const own = (numbers) => traceOf('sortdemo', '', (e) => {
    new Int32Array(e.memory.buffer, e.sort_numbers(), numbers.length).set(numbers);
    return e.sort_traced(numbers.length);
  });
  const mine = own([3, 1, 2]);
  const mineStores = [];
  replay(mine.trace, mine.map, (e) => { if (e.kind === 'store') mineStores.push(e.value); });
  check('sortdemo, 3 1 2: the list, then each exchange', mineStores, [3, 1, 2, 2, 3, 1, 2]);
  for (const n of [0, mine.exports.sort_capacity() + 1]) {
    check(`sortdemo: a list of ${n} refused`, mine.exports.sort_traced(n), -1);
  }
}
