// The browser test's scenarios that hold for every program, or for the
// page as a whole: each program on its example, the contracts where a
// program has them, axe-core in both schemes, a phone's width, broken
// copies of the site (a .wasm missing, swapped, cut off or never
// arriving, a Worker that fails, main.js missing or served as text), a
// run past the time limit, reduced motion, JavaScript off, and the page
// opened as a file. Each is [name, body(t)], t as web/browser-test.mjs
// gives it; a program's own scenarios are in its folder (page-test.mjs).
import { cpSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import process from 'node:process';
import { scenarios as labScenarios } from './lab-scenarios.mjs';

// The copies of the site that break it, each given the names of the
// programs to break: the first two, or the first twice where there is one.
export const broken = {
  missing: (dir, [, second]) => rmSync(join(dir, `${second}.wasm`)),
  swapped: (dir, [first, second]) => cpSync(join(dir, `${second}.wasm`), join(dir, `${first}.wasm`)),
  workerless: (dir) => writeFileSync(join(dir, 'web', 'worker.js'), "throw new Error('no worker here');\n"),
  mainless: (dir) => rmSync(join(dir, 'web', 'main.js')),
  truncated: (dir, [, second]) => {
    const file = join(dir, `${second}.wasm`);
    const bytes = readFileSync(file);
    writeFileSync(file, bytes.subarray(0, bytes.length >> 1));
  },
  traceless: (dir, [first]) => rmSync(join(dir, `${first}-trace.wasm`)),
  unstarted: (dir) => rmSync(join(dir, 'web', 'worker.js')),
  // The page told to expect other output of the first program.
  differs: (dir, [first]) => {
    const file = join(dir, 'programs.json');
    const site = JSON.parse(readFileSync(file, 'utf8'));
    const program = site.programs.find((p) => p.name === first);
    program.expected = `${program.expected}and more`;
    writeFileSync(file, JSON.stringify(site));
  },
  // The site as a build without npm's registry makes it: no lab, said why.
  labless: (dir) => {
    const file = join(dir, 'programs.json');
    const site = JSON.parse(readFileSync(file, 'utf8'));
    site.lab = { included: false, why: 'npm could not install the editor and the compiler from the ' +
                 'npm registry (npm ci exited with status 1)', compiler: null };
    writeFileSync(file, JSON.stringify(site));
    const page = join(dir, 'index.html');
    writeFileSync(page, readFileSync(page, 'utf8').replace(/<script type="importmap">.*<\/script>\n\s*/, ''));
  },
  plain: () => {},
  dropped: () => {},
  stalled: () => {},
};

// The two programs the broken copies break: the second's .wasm goes
// missing, is cut off or never arrives, and stands in for the first's.
export const victims = (programs) => [programs[0][0], (programs[1] ?? programs[0])[0]];

export const before = [
  ['every program on its example', async (t) => {
    const { page, check, holds, text, shown, compare, open, address, programs, requests, version } = t;
    await open(address);
    for (const [name, folder] of programs) {
      const example = readFileSync(join(folder, 'example.out'), 'utf8');
      const on = await shown(name);
      compare(`${name}, its example`, on, { out: example, err: '', status: '0' });
      check(`${name}: marked as the expected output`, on.match, 'true');
      holds(`${name}: the match said plainly`,
            (await text(`#${name} .verdict`)).includes('matches the expected output'));
      const manual = await text(`#${name} .manual pre`);
      holds(`${name}: its manual, with DESCRIPTION, EXIT STATUS and EXAMPLES`,
            ['DESCRIPTION', 'EXIT STATUS', 'EXAMPLES'].every((head) => manual.includes(head)));
      holds(`${name}: its source`, (await text(`#${name} .source`)).includes('int main('));
    }
    check('the version', await text('#version'), version);
    check('nothing still says Loading', await page.$$eval('#loading:not([hidden])', (n) => n.length), 0);
    check('each traced build fetched once', requests
      .filter((url) => url.endsWith('-trace.wasm')).length, programs.length);
    check('each picture module fetched once', requests.filter((url) => url.endsWith('/picture.js')).length,
          t.built.programs.filter((program) => program.picture).length);
  }],
  ['contracts where a program has them, and only there', async (t) => {
    const { page, check, holds, programs, builtProgram } = t;
    for (const [name] of programs) {
      const { proof } = builtProgram(name);
      check(`${name}: ${proof ? 'its contracts shown' : 'no contracts section'}`,
            await page.$eval(`#${name} .contracts`, (d) => d.hidden), !proof);
      if (proof && process.env.EXERCISES_PROOF_REQUIRED === '1') {
        holds(`${name}: the site was built with the proof run`, proof.result !== null);
      }
    }
  }],
];

// axe-core on the whole page, none of its rules broken.
export async function axe(t, what) {
  await t.page.evaluate(t.axeSource);
  const violations = await t.page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`));
  t.check(`axe-core, ${what}: no violations`, violations.join('; '), '');
}

// axe-core with every text alternative open and each picture stepped to
// its middle and its end, with a problem shown in each program that can
// show one (its page-test.mjs's showProblem), in the scheme given.
async function axeIn(t, scheme) {
  await t.open(t.address);
  t.check(`the ${scheme} scheme in use`, await t.page.evaluate(
    () => window.matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark');
  await t.openAll();
  for (const tests of t.pageTests) {
    if (tests.ready) {
      await t.page.waitForSelector(tests.ready);
    }
  }
  // Each program's checks that its words hold in this scheme.
  for (const tests of t.pageTests) {
    await t.as(tests.file, () => tests.inScheme?.(t, scheme));
  }
  await axe(t, `${scheme}, as loaded`);
  for (const where of ['middle', 'end']) {
    for (const stepper of await t.page.$$('.picture .stepper')) {
      await stepper.evaluate((box, at) => {
        const slider = box.querySelector('input[type="range"]');
        slider.value = at === 'end' ? slider.max : String(Math.ceil(Number(slider.max) / 2));
        slider.dispatchEvent(new Event('input'));
      }, where);
    }
    await axe(t, `${scheme}, each picture stepped to its ${where}`);
  }
  for (const tests of t.pageTests) {
    await tests.showProblem?.(t);
  }
  await axe(t, `${scheme}, with errors shown`);
  await t.page.$$eval('details', (all) => all.forEach((d) => { d.open = false; }));
  await t.page.screenshot({ path: t.shot(`desktop-${scheme}.png`), fullPage: true });
}

export const after = [
  ['axe-core, light', (t) => t.inScheme('light', () => axeIn(t, 'light'))],
  ['axe-core, dark', (t) => t.inScheme('dark', () => axeIn(t, 'dark'))],
  ["a phone's width", async (t) => {
    const { page, check, holds, open, address } = t;
    await page.setViewport({ width: 390, height: 844 });
    await open(address);
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    holds(`no sideways scroll at 390 pixels (the page is ${wide} wide)`, wide <= 390);
    const over = await page.$$eval('input, textarea, pre, table', (all) => all
      .filter((node) => node.getBoundingClientRect().right > node.parentElement.getBoundingClientRect().right + 1)
      .map((node) => `${node.tagName.toLowerCase()}.${node.className}`));
    check('nothing wider than its column at 390 pixels', over.slice(0, 3).join(' '), '');
    await page.screenshot({ path: t.shot('phone.png'), fullPage: true });
    await t.openAll();
    const broken = await page.$$eval('table.source-lines thead th', (heads) => heads.filter((th) => {
      const range = document.createRange();
      range.selectNodeContents(th);
      return range.getClientRects().length > 1;
    }).map((th) => th.textContent));
    check('the source tables\' headings each on one line at 390 pixels', [...new Set(broken)].join(' '), '');
    const parts = await page.$eval('#version', (version) => [...version.childNodes]
      .filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => {
        const range = document.createRange();
        range.selectNodeContents(node);
        return `${node.textContent}:${range.getClientRects().length}`;
      }));
    check('the version broken only after a "+" or a "." at 390 pixels',
          parts.filter((part) => !part.endsWith(':1')).join(' '), '');
    await page.$$eval('details', (all) => all.forEach((d) => { d.open = false; }));
    await page.setViewport({ width: 1000, height: 800 });
  }],
  ['a missing and a swapped .wasm', async (t) => {
    const { page, check, holds, text, shown, open, address, programs } = t;
    const [first, second] = victims(programs);
    await open(`${address}missing/`);
    const missing = await shown(second);
    holds(`${second}.wasm missing: said (${missing.problem})`,
          missing.problem.includes(`${second}.wasm could not be fetched`) && missing.problem.includes('404'));
    check(`${second}.wasm missing: no exit status shown`, missing.status, '');
    check(`${second}.wasm missing: its outputs and status hidden, its expected output shown`,
          await page.$eval(`#${second}`, (section) => ['.stdout', '.stderr', '.exit', '.expected']
            .map((part) => section.querySelector(part).hidden).join(' ')), 'true true true false');
    holds(`${second}.wasm missing: the shell command still shown`,
          (await text(`#${second} .command code`)).startsWith(second));
    await page.screenshot({ path: t.shot('missing.png'), fullPage: true });
    for (const [name] of programs.filter(([other]) => other !== second)) {
      check(`${second}.wasm missing: ${name} still runs`, (await shown(name)).match, 'true');
    }
    check(`${second}.wasm missing: nothing still says Loading`,
          (await page.$$eval('.summary', (all) => all.filter((s) => s.textContent.startsWith('Loading')).length)), 0);
    if (first === second) {
      console.log('skipped: a swapped .wasm: there is only one program');
      return;
    }
    await open(`${address}swapped/`);
    const swapped = await shown(first);
    holds(`${second}.wasm as ${first}.wasm: said (${swapped.problem})`,
          swapped.problem.includes('not the program this page was built with'));
    check(`${second}.wasm as ${first}.wasm: ${second} still runs`, (await shown(second)).match, 'true');
  }],
  ['a .wasm whose connection drops halfway, and one that never arrives', async (t) => {
    const { check, holds, shown, open, address, browser, programs } = t;
    const [first, second] = victims(programs);
    await open(`${address}dropped/`);
    const cut = await shown(second);
    holds(`${second}.wasm cut off: said as the connection failing (${cut.problem})`,
          cut.problem.includes('the connection failed before all of it arrived') &&
          !cut.problem.includes('SHA-256'));
    if (first !== second) {
      check(`${second}.wasm cut off: ${first} still runs`, (await shown(first)).match, 'true');
    }
    const waiting = await browser.newPage();
    await waiting.evaluateOnNewDocument(() => { globalThis.exercisesFetchLimit = 2; });
    await waiting.goto(`${address}stalled/`);
    await waiting.waitForSelector('body[data-ready="true"]');
    const never = await waiting.$eval(`#${second} .problem`, (p) => p.textContent);
    holds(`${second}.wasm never arriving: said after the time (${never})`,
          never.includes('did not arrive within 2 seconds'));
    await waiting.close();
  }],
  ['a Worker that fails', async (t) => {
    const { check, holds, shown, open, address, programs } = t;
    const [first] = victims(programs);
    await open(`${address}workerless/`);
    const on = await shown(first);
    holds(`a failing Worker: said (${on.problem})`, on.problem.includes('did not finish') &&
          on.problem.includes('worker'));
    check('a failing Worker: no exit status shown', on.status, '');
    check('a failing Worker: not marked as a match', on.match, undefined);
  }],
  ['files that arrive incomplete, or never, said as such', async (t) => {
    const { page, holds, check, shown, open, address, programs, builtProgram } = t;
    const [first, second] = victims(programs);
    await open(`${address}truncated/`);
    const whole = builtProgram(second).wasm.bytes;
    const said = `${second}.wasm arrived incomplete: ${(whole >> 1).toLocaleString('en-US')} of its ` +
      `${whole.toLocaleString('en-US')} bytes. Reload to try again.`;
    check(`${second}.wasm cut off on the server: said as incomplete, with how much`,
          (await shown(second)).problem, `${second} cannot run here: ${said}`);
    await open(`${address}traceless/`);
    const traced = await page.$eval(`#${first} .picture`, (picture) =>
      [...picture.querySelectorAll('[role="alert"]')].find((p) => !p.hidden)?.textContent ?? '');
    holds(`${first}-trace.wasm missing: said once, as one sentence (${traced})`,
          /could not be traced: \S+-trace\.wasm could not be fetched: the server answered HTTP 404( Not Found)?\.$/
            .test(traced) && traced.includes(`${first}-trace.wasm`) && !traced.includes('..'));
    await open(`${address}unstarted/`);
    const unstarted = (await shown(first)).problem;
    holds(`worker.js missing: said as the worker not starting (${unstarted})`,
          unstarted.includes('could not be started: its script (worker.js) did not load') &&
          !unstarted.includes('no reason given'));
  }],
  ['a run whose output differs from the expected output', async (t) => {
    const { page, check, holds, text, shown, open, address, programs } = t;
    const [first] = victims(programs);
    await open(`${address}differs/`);
    check(`${first}, expecting other output: not marked as a match`, (await shown(first)).match, 'false');
    const verdict = await text(`#${first} .verdict`);
    holds(`${first}, expecting other output: said to differ (${verdict})`,
          verdict.startsWith('✗ Its output differs from the expected output') &&
          await page.$eval(`#${first} .verdict`, (v) => v.classList.contains('differs')));
  }],
  ['main.js missing, or served as text', async (t) => {
    const { page, holds, text, address } = t;
    for (const where of ['mainless', 'plain']) {
      await page.goto(`${address}${where}/`);
      await page.waitForSelector('#notice:not([hidden])');
      holds(`${where}: the page says its script did not load (${await text('#notice')})`,
            (await text('#notice')).includes('main.js') &&
            await page.$eval('#loading', (p) => p.hidden));
    }
  }],
  ['a run past the time limit', async (t) => {
    const { holds, address, browser, programs } = t;
    // A time limit too short for any run: each is stopped and says so, and
    // the page carries on.
    const limited = await browser.newPage();
    await limited.evaluateOnNewDocument(() => { globalThis.exercisesTimeLimit = 0.001; });
    await limited.goto(address);
    await limited.waitForSelector('body[data-ready="true"]');
    for (const [name] of programs) {
      const stopped = await limited.$eval(`#${name}`, (section) => ({
        problem: section.querySelector('.problem').textContent,
        status: section.querySelector('.status').textContent,
      }));
      holds(`${name}, a run past the time limit: said (${stopped.problem})`,
            stopped.problem.includes('was stopped') && stopped.status === '');
    }
    await limited.close();
  }],
  ['reduced motion: nothing advances by itself', async (t) => {
    const { page, check, which, open, address } = t;
    if (which !== 'chromium') {
      console.log('skipped: reduced motion: WebDriver BiDi cannot emulate it in Firefox; Chromium checks it');
      return;
    }
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    try {
      await open(address);
      check('reduced motion: every Play off, saying why', await page.$$eval('.picture .stepper', (all) => all
        .map((box) => `${box.querySelector('button[aria-pressed]').disabled} ${box.querySelector('.still').hidden}`)
        .join(', ')), t.steppers.map(() => 'true false').join(', '));
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
      // The page hears of the change as an event, after this returns.
      await page.waitForFunction(() => [...document.querySelectorAll('.picture .stepper .still')]
        .every((still) => still.hidden), { timeout: 10000 }).catch(() => {});
      check('motion allowed again: every Play on', await page.$$eval('.picture .stepper', (all) => all
        .map((box) => `${box.querySelector('button[aria-pressed]').disabled} ${box.querySelector('.still').hidden}`)
        .join(', ')), t.steppers.map(() => 'false true').join(', '));
    } finally {
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
    }
  }],
  ['JavaScript turned off', async (t) => {
    const { page, check, holds, which, address } = t;
    if (which !== 'chromium') {
      console.log('skipped: JavaScript turned off: WebDriver BiDi cannot turn it off in Firefox; Chromium checks it');
      return;
    }
    await page.setJavaScriptEnabled(false);
    try {
      await page.goto(address);
      const seen = await page.evaluate(() => ({
        loading: document.getElementById('loading').offsetParent !== null,
        slots: [...document.querySelectorAll('.needs-script')].filter((n) => n.offsetParent !== null).length,
      }));
      check('JavaScript off: "Loading…" not shown', seen.loading, false);
      check('JavaScript off: the footer\'s empty slots not shown', seen.slots, 0);
      holds('JavaScript off: the page says it needs it', (await page.content()).includes('JavaScript, which is off'));
    } finally {
      await page.setJavaScriptEnabled(true);
    }
  }],
  ['opened as a file', async (t) => {
    const { page, holds, text, site } = t;
    await page.goto(`file://${site}/index.html`);
    await page.waitForSelector('#notice:not([hidden])');
    holds('opened as a file: says to serve it over http',
          (await text('#notice')).includes('Serve this folder over http'));
  }],
  ...labScenarios,
];
