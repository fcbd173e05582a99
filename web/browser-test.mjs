// The browser test of the page, as a person uses it: unpacks the site
// tarball, serves it on 127.0.0.1, opens it in Debian's Chromium or
// Firefox ESR through puppeteer-core, and checks what the page shows:
// each program's bytes against what the program itself writes under
// Node.js's WASI, an error then a success, a megabyte of input, a missing
// and a swapped .wasm, a Worker that fails, main.js missing or served as
// text, the page opened as a file, the pictures' facts against the traced
// builds' runs, axe-core's accessibility rules after each picture is
// stepped, in the light and the dark scheme, and a phone-sized screen.
// Each scenario is reported on its own: one that fails or times out does
// not hide the ones after it. Saves screenshots in <screenshots>.
//   node browser-test.mjs chromium|firefox <site tarball> <programs.txt>
//        <wasi-run.mjs> <screenshots> [<npm>]
// Installs puppeteer-core and axe-core with npm (package-lock.json) beside
// itself where they are missing. Exits 77, saying why, where there is no
// such browser or the modules cannot be had; with
// EXERCISES_BROWSER_TESTS_REQUIRED=1 (CI) those fail instead.
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync,
         rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize } from 'node:path';
import process from 'node:process';
import { fileURLToPath } from 'node:url';

const [which, tarball, programsFile, runner, shots, npm] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));

function skip(why) {
  if (process.env.EXERCISES_BROWSER_TESTS_REQUIRED === '1') {
    console.log(`FAIL: ${why}, and EXERCISES_BROWSER_TESTS_REQUIRED is 1`);
    process.exit(1);
  }
  console.log(`skipped: ${why}`);
  process.exit(77);
}

const candidates = {
  chromium: [process.env.EXERCISES_CHROMIUM, '/usr/bin/chromium-headless-shell', '/usr/bin/chromium'],
  firefox: [process.env.EXERCISES_FIREFOX, '/usr/bin/firefox-esr', '/usr/bin/firefox'],
};
const executable = candidates[which].find((path) => path && existsSync(path));
if (!executable) {
  skip(which === 'chromium'
    ? 'no Chromium (Debian: apt-get install chromium-headless-shell)'
    : 'no Firefox ESR (Debian: apt-get install firefox-esr)');
}

// puppeteer-core and axe-core, from the lockfile.
const modules = join(here, 'node_modules');
if (!existsSync(join(modules, 'puppeteer-core')) || !existsSync(join(modules, 'axe-core'))) {
  if (!npm) {
    skip('no npm to install puppeteer-core and axe-core with (Debian: apt-get install npm)');
  }
  const r = spawnSync(npm, ['ci', '--no-audit', '--no-fund', '--ignore-scripts'],
                      { cwd: here, encoding: 'utf8' });
  if (r.status !== 0) {
    const lines = (r.stderr || String(r.error)).trim().split('\n');
    const why = lines.find((line) => / (code|errno|network) /.test(line)) ?? lines[0];
    skip(`puppeteer-core and axe-core could not be installed: npm ci failed ` +
         `(offline?): ${why}`);
  }
}
const { default: puppeteer } = await import('puppeteer-core');
const axeSource = readFileSync(join(modules, 'axe-core', 'axe.min.js'), 'utf8');

rmSync(shots, { recursive: true, force: true });
mkdirSync(shots, { recursive: true });

let failures = 0;
function check(what, shown, expected) {
  if (shown === expected) {
    console.log(`ok: ${what}`);
  } else {
    failures += 1;
    console.log(`FAIL: ${what}: the page shows ${JSON.stringify(shown)?.slice(0, 300)},` +
                ` expected ${JSON.stringify(expected)?.slice(0, 300)}`);
  }
}
const holds = (what, condition) => check(what, condition, true);

// The site as the tarball unpacks, and two broken copies of it.
const work = mkdtempSync(join(tmpdir(), 'browser-test-'));
execFileSync('tar', ['-xzf', tarball, '-C', work]);
const site = join(work, readdirSync(work)[0]);
const broken = {
  missing: (dir) => rmSync(join(dir, 'gridcut.wasm')),
  swapped: (dir) => cpSync(join(dir, 'gridcut.wasm'), join(dir, 'sortdemo.wasm')),
  workerless: (dir) => writeFileSync(join(dir, 'worker.js'), "throw new Error('no worker here');\n"),
  mainless: (dir) => rmSync(join(dir, 'main.js')),
  plain: () => {},
  dropped: () => {},
  stalled: () => {},
};
for (const [name, breakIt] of Object.entries(broken)) {
  cpSync(site, join(work, name), { recursive: true });
  breakIt(join(work, name));
}

// What the program writes for `input`, run under Node.js's WASI.
function expected(name, input) {
  const r = spawnSync(process.execPath, [runner, join(site, `${name}.wasm`)],
                      { input, encoding: 'utf8', maxBuffer: 1 << 26 });
  if (r.error || r.status === null) {
    throw new Error(`${name} could not be run under Node.js: ${r.error ?? r.signal}`);
  }
  return { out: r.stdout, err: r.stderr, status: String(r.status) };
}

// /missing/... and /swapped/... serve the broken copies, the rest the site.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.json': 'application/json', '.wasm': 'application/wasm' };
const stalled = [];
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const [, first] = path.split('/');
  const root = first in broken ? work : site;
  const file = join(root, path.endsWith('/') ? `${path}index.html` : path);
  if (!file.startsWith(root) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  // /dropped/ cuts gridcut.wasm off halfway, its connection closed;
  // /stalled/ never answers for it.
  if (file.endsWith('gridcut.wasm') && (first === 'dropped' || first === 'stalled')) {
    stalled.push(response);
    if (first === 'dropped') {
      const bytes = readFileSync(file);
      response.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': bytes.length });
      response.write(bytes.subarray(0, bytes.length >> 1), () => response.destroy());
    }
    return;
  }
  // /plain/ serves main.js as text, which a browser does not run.
  const type = first === 'plain' && file.endsWith('main.js') ? 'text/plain'
    : types[extname(file)] ?? 'text/plain';
  response.writeHead(200, { 'Content-Type': type });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

const options = which === 'chromium'
  ? {
    executablePath: executable,
    headless: executable.endsWith('headless-shell') ? 'shell' : true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--allow-file-access-from-files'],
  }
  : {
    browser: 'firefox',
    executablePath: executable,
    headless: true,
    protocol: 'webDriverBiDi',
    extraPrefsFirefox: { 'network.proxy.type': 0, 'app.update.enabled': false },
  };
const browser = await puppeteer.launch(options);
const programs = readFileSync(programsFile, 'utf8').trim().split('\n')
  .map((line) => line.split('\t'));
const built = JSON.parse(readFileSync(join(site, 'programs.json'), 'utf8'));
const builtProgram = (name) => built.programs.find((program) => program.name === name);

// Each scenario on its own: a failing wait fails that scenario, and the
// next one still runs.
async function scenario(name, body) {
  console.log(`-- ${name}`);
  const began = Date.now();
  try {
    await body();
  } catch (error) {
    failures += 1;
    console.log(`FAIL: ${name}: it stopped: ${String(error).split('\n')[0]}`);
  }
  console.log(`   (${((Date.now() - began) / 1000).toFixed(1)} s)`);
}

try {
  let page = await browser.newPage();
  page.setDefaultTimeout(120000);
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.setViewport({ width: 1000, height: 800 });

  // What the section of `name` shows: each output's bytes without the
  // marks drawn over them (they are CSS, not text), and its state.
  const shown = (name) => page.$eval(`#${name}`, (section) => ({
    out: section.querySelector('.stdout pre').textContent,
    err: section.querySelector('.stderr pre').textContent,
    status: section.querySelector('.status').textContent,
    problem: section.querySelector('.problem').hidden ? ''
      : section.querySelector('.problem').textContent,
    match: section.dataset.match,
    state: section.dataset.state,
  }));
  const compare = (what, on, want) => {
    check(`${what}: standard output`, on.out, want.out);
    check(`${what}: standard error`, on.err, want.err);
    check(`${what}: exit status`, on.status, want.status);
  };
  const open = async (url) => {
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
  };
  const text = (selector) => page.$eval(selector, (node) => node.textContent);
  const openAll = () => page.$$eval('details', (all) => all.forEach((d) => { d.open = true; }));
  // The count a source table shows beside the line whose code is `code`.
  const ran = (name, code) => page.$$eval(`#${name} .source tr`, (rows, wanted) => rows
    .filter((row) => row.cells[2]?.textContent.trim() === wanted)
    .map((row) => row.cells[1].textContent), code);
  // Steps a stepper: the button `which` (Previous, Next) `times` times, or
  // to step k through its slider.
  const stepTo = (selector, k) => page.$eval(selector, (box, to) => {
    const slider = box.querySelector('input[type="range"]');
    slider.value = String(to);
    slider.dispatchEvent(new Event('input'));
    return [box.querySelector('.position').textContent, box.querySelector('.step').textContent];
  }, k);

  await scenario('every program on its example', async () => {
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
    const version = /^exercises-(.*)-web\.tar\.gz$/.exec(tarball.split('/').pop())[1];
    check('the version', await text('#version'), version);
    check('nothing still says Loading', await page.$$eval('#loading:not([hidden])', (n) => n.length), 0);
    check('each traced build fetched once', requests
      .filter((url) => url.endsWith('-trace.wasm')).length, programs.length);
  });

  await scenario("sortdemo's contracts and their proof", async () => {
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
    if (process.env.EXERCISES_PROOF_REQUIRED === '1') {
      holds('sortdemo: the site was built with the proof run', proof.result !== null);
    }
    for (const [name] of programs) {
      if (name !== 'sortdemo') {
        check(`${name}: no contracts section`, await page.$eval(`#${name} .contracts`,
                                                                (d) => d.hidden), true);
      }
    }
  });

  await scenario('the bytes that cannot be seen, marked', async () => {
    // (Firefox gives the rule's attr() as it stands, Chromium its value.)
    const marks = (selector) => page.$$eval(`${selector} .mark`, (all) => all.map((mark) => {
      const content = window.getComputedStyle(mark, '::after').content;
      return content === 'attr(data-mark)' ? `"${mark.dataset.mark}"` : content;
    }).join(' '));
    check('sortdemo: its line end marked', await marks('#sortdemo .stdout pre'), '"⏎"');
    check('sortdemo: its empty standard error marked', await marks('#sortdemo .stderr pre'),
          '"(nothing written)"');
    check('sortdemo: the blank at the end of its line marked',
          await page.$eval('#sortdemo .stdout pre .blank', (blank) => blank.textContent), ' ');
    check('collabel: no newline at the end, marked', await marks('#collabel .stdout pre'),
          '" (no newline at end)"');
  });

  await scenario("sortdemo's traced run, step by step", async () => {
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
    // Play at the fastest speed moves on by itself; a second press pauses.
    await stepTo(`${picture} .stepper`, 1);
    await page.select('#sortdemo-steps-speed', '200');
    await page.click(`${picture} .stepper button[aria-pressed]`);
    await page.waitForFunction((box) => !document.querySelector(box).textContent.startsWith('step 1 of'),
                               {}, `${picture} .position`);
    await page.click(`${picture} .stepper button[aria-pressed]`);
    check('sortdemo: Play, then paused', await page.$eval(`${picture} .stepper button[aria-pressed]`,
                                                          (b) => `${b.textContent} ${b.getAttribute('aria-pressed')}`),
          'Play false');
    await (await page.$(picture)).screenshot({ path: join(shots, 'sortdemo.png') });
  });

  await scenario('sortdemo, lists of its own', async () => {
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
    check('sortdemo: a word that is no integer, said',
          await text('#sortdemo .picture .problem'), '"x" is not an integer.');
    await page.click('#sortdemo .list-form button[type="button"]');
    await page.waitForFunction(() => document.querySelector('#sortdemo .picture .problem').hidden);
  });

  await scenario("gridcut's search, stepped", async () => {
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
  });

  await scenario('gridcut: every cut, its pieces following the cut', async () => {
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
    await (await page.$('#gridcut .picture')).screenshot({ path: join(shots, 'gridcut.png') });
  });

  await scenario("digiteq's search and solutions", async () => {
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
    const [position, step] = await stepTo('#digiteq .picture .stepper', 3);
    check('digiteq: the third block', position, 'step 3 of 2,000');
    holds(`digiteq: the third block's line running (${step})`, step.includes('line 25: for (int a = 1; a <= 9; ++a) {') &&
          step.includes('1 <= 9 is true'));
    check('digiteq: the line running marked beside it',
          await page.$$eval('#digiteq .beside tr.running th', (rows) => rows.map((r) => r.textContent).join(' ')), '25');
    await (await page.$('#digiteq .picture')).screenshot({ path: join(shots, 'digiteq.png') });
  });

  // collabel's box, typed into as a person would, then Run.
  const box = '#collabel textarea';
  const typed = async (input, how = 'type') => {
    const runs = await page.$eval('#collabel', (section) => section.dataset.runs);
    await page.$eval(box, (area) => { area.value = ''; });
    if (how === 'type') {
      await page.type(box, input);
    } else {
      await page.$eval(box, (area, value) => {
        area.value = value;
        area.dispatchEvent(new Event('input'));
      }, input);
    }
    await page.click('#collabel button.run');
    return runs;
  };
  const ranAgain = (runs) => page.waitForFunction(
    (before) => document.getElementById('collabel').dataset.runs !== before, {}, runs);

  await scenario('collabel, typed into', async () => {
    for (const input of ['abc', '703', '16384', '2147483647', '0', '-5', '\n\n  +27 rest', '2147483648', '']) {
      await ranAgain(await typed(input));
      compare(`collabel, typed ${JSON.stringify(input)}`, await shown('collabel'), expected('collabel', input));
      check(`collabel, typed ${JSON.stringify(input)}: the address`,
            new URL(page.url()).searchParams.get('collabel'), input);
    }
    const differs = await text('#collabel .verdict');
    holds(`collabel, an input not the example's: no verdict claimed (${differs})`, !differs.includes('matches'));
    await ranAgain(await typed('abc'));
    await ranAgain(await typed('16384'));
    check('collabel, 16384: each test of the loop, its remainder and letter',
          (await page.$$eval('#collabel table.passes tr', (rows) => rows.slice(1).map(
            (row) => [...row.cells].map((cell) => cell.textContent).join(' ')))).join(' | '),
          '16384 16384 > 0 is true 4 D | 630 630 > 0 is true 6 F | 24 24 > 0 is true 24 X | 0 0 > 0 is false — —');
    const loopLine = builtProgram('collabel').sources.find((s) => s.path === 'collabel/main.cpp').text
      .split('\n').findIndex((line) => line.trim() === 'while (n > 0) {') + 1;
    check('collabel, 16384: the loop said', await text('#collabel .picture p.said'),
          `The loop of main.cpp ran 3 times: at each test (line ${loopLine}) the value left, in ` +
          'each pass the remainder it divides off, and the letter that pass gives, which the ' +
          'program writes last first: XFD.');
    const unnamed = await page.$$eval('#collabel ol.steps li', (items) => items.map((li) => li.textContent)
      .filter((step) => !/^[A-Za-z_][A-Za-z0-9_]*, line [0-9]+: /.test(step)));
    check('collabel: every block stepped names its function and line', unnamed.slice(0, 2).join(' | '), '');
    check('collabel, 16384: the run begins in main', await text('#collabel ol.steps li'),
          'main, line 11: int main() {');
    check('collabel, abc then 16384: the refusal gone', (await shown('collabel')).err, '');
    await (await page.$('#collabel .picture')).screenshot({ path: join(shots, 'collabel.png') });
  });

  await scenario("collabel: the manual's examples and the shell command", async () => {
    const examples = builtProgram('collabel').examples;
    check("collabel: a button for each of the manual's examples",
          await page.$$eval('#collabel .examples button', (buttons) => buttons.length), examples.length);
    holds('collabel: the manual has examples', examples.length > 0);
    // The command as a shell runs it, with collabel as cat: the bytes typed.
    const tricky = '50% it\'s "a" \\ b\n';
    await ranAgain(await typed(tricky, 'paste'));
    const command = await text('#collabel .command code');
    const r = spawnSync('sh', ['-c', `collabel() { cat; }; ${command}`], { encoding: 'utf8' });
    check('collabel: the shell command gives the bytes typed, % and quotes and backslash',
          r.stdout, `${tricky}status 0\n`);
  });

  await scenario('a megabyte of input', async () => {
    // A megabyte (three) of 9s, pasted: refused, the address short, and the
    // page answers while the Worker runs it.
    const big = '9'.repeat(3 << 20);
    const runs = await typed(big, 'paste');
    await page.waitForFunction(() => document.getElementById('collabel').dataset.state === 'running');
    const during = await page.evaluate(() => {
      const other = document.getElementById('sortdemo-list');
      other.value = '3 2 1';
      other.dispatchEvent(new Event('input'));
      return document.getElementById('collabel').dataset.state;
    });
    check('the page answers while a megabyte runs', during, 'running');
    await ranAgain(runs);
    compare('collabel, 3 MiB of 9s', await shown('collabel'), expected('collabel', big));
    holds('the address under 8 KiB', page.url().length < 8192);
    holds('the page says why the address drops the input',
          (await text('#collabel .address')).includes('does not name it'));
    const reload = await page.reload();
    check('reload: HTTP 200', reload.status(), 200);
    await page.waitForSelector('body[data-ready="true"]');
  });

  // axe-core with every text alternative open and each picture stepped to
  // its middle and its end, with an error shown, in both schemes.
  const axe = async (what) => {
    await page.evaluate(axeSource);
    const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`));
    check(`axe-core, ${what}: no violations`, violations.join('; '), '');
  };
  // The scheme a page prefers: Chromium emulates it; Firefox over
  // WebDriver BiDi cannot, so a Firefox is started with its preference.
  const inScheme = async (scheme, body) => {
    if (which === 'chromium') {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      try {
        await body();
      } finally {
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
      }
      return;
    }
    const other = await puppeteer.launch({ ...options, extraPrefsFirefox: {
      ...options.extraPrefsFirefox,
      'layout.css.prefers-color-scheme.content-override': scheme === 'dark' ? 0 : 1,
    } });
    const saved = page;
    try {
      page = await other.newPage();
      page.setDefaultTimeout(120000);
      await page.setViewport({ width: 1000, height: 800 });
      await body();
    } finally {
      page = saved;
      await other.close();
    }
  };
  for (const scheme of ['light', 'dark']) {
    await scenario(`axe-core, ${scheme}`, () => inScheme(scheme, async () => {
      await open(address);
      check(`the ${scheme} scheme in use`, await page.evaluate(
        () => window.matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark');
      await openAll();
      await page.waitForSelector('#gridcut .picture[data-cut]');
      await axe(`${scheme}, as loaded`);
      for (const where of ['middle', 'end']) {
        for (const stepper of await page.$$('.picture .stepper')) {
          await stepper.evaluate((box, at) => {
            const slider = box.querySelector('input[type="range"]');
            slider.value = at === 'end' ? slider.max : String(Math.ceil(Number(slider.max) / 2));
            slider.dispatchEvent(new Event('input'));
          }, where);
        }
        await axe(`${scheme}, each picture stepped to its ${where}`);
      }
      await page.$eval('#gridcut-cut', (input) => { input.value = 'abc'; input.dispatchEvent(new Event('change')); });
      await ranAgain(await typed('abc'));
      await axe(`${scheme}, with errors shown`);
      await page.$$eval('details', (all) => all.forEach((d) => { d.open = false; }));
      await page.screenshot({ path: join(shots, `desktop-${scheme}.png`), fullPage: true });
    }));
  }

  await scenario("a phone's width", async () => {
    await page.setViewport({ width: 390, height: 844 });
    await open(address);
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    holds(`no sideways scroll at 390 pixels (the page is ${wide} wide)`, wide <= 390);
    const over = await page.$$eval('input, textarea, pre, table', (all) => all
      .filter((node) => node.getBoundingClientRect().right > node.parentElement.getBoundingClientRect().right + 1)
      .map((node) => `${node.tagName.toLowerCase()}.${node.className}`));
    check('nothing wider than its column at 390 pixels', over.slice(0, 3).join(' '), '');
    await page.screenshot({ path: join(shots, 'phone.png'), fullPage: true });
    await page.setViewport({ width: 1000, height: 800 });
  });

  await scenario('a missing and a swapped .wasm', async () => {
    await open(`${address}missing/`);
    const missing = await shown('gridcut');
    holds(`gridcut.wasm missing: said (${missing.problem})`,
          missing.problem.includes('gridcut.wasm could not be fetched') && missing.problem.includes('404'));
    check('gridcut.wasm missing: no exit status shown', missing.status, '');
    check('gridcut.wasm missing: its outputs and status hidden, its expected output shown',
          await page.$eval('#gridcut', (section) => ['.stdout', '.stderr', '.exit', '.expected']
            .map((part) => section.querySelector(part).hidden).join(' ')), 'true true true false');
    holds('gridcut.wasm missing: the shell command still shown',
          (await text('#gridcut .command code')).startsWith('gridcut'));
    await page.screenshot({ path: join(shots, 'missing.png'), fullPage: true });
    for (const name of ['sortdemo', 'collabel', 'digiteq']) {
      check(`gridcut.wasm missing: ${name} still runs`, (await shown(name)).match, 'true');
    }
    check('gridcut.wasm missing: nothing still says Loading',
          (await page.$$eval('.summary', (all) => all.filter((s) => s.textContent.startsWith('Loading')).length)), 0);
    await open(`${address}swapped/`);
    const swapped = await shown('sortdemo');
    holds(`gridcut.wasm as sortdemo.wasm: said (${swapped.problem})`,
          swapped.problem.includes('not the program this page was built with'));
    check('gridcut.wasm as sortdemo.wasm: gridcut still runs', (await shown('gridcut')).match, 'true');
  });

  await scenario('a .wasm whose connection drops halfway, and one that never arrives', async () => {
    await open(`${address}dropped/`);
    const cut = await shown('gridcut');
    holds(`gridcut.wasm cut off: said as the connection failing (${cut.problem})`,
          cut.problem.includes('the connection failed before all of it arrived') &&
          !cut.problem.includes('SHA-256'));
    check('gridcut.wasm cut off: sortdemo still runs', (await shown('sortdemo')).match, 'true');
    const waiting = await browser.newPage();
    await waiting.evaluateOnNewDocument(() => { globalThis.exercisesFetchLimit = 2; });
    await waiting.goto(`${address}stalled/`);
    await waiting.waitForSelector('body[data-ready="true"]');
    const never = await waiting.$eval('#gridcut .problem', (p) => p.textContent);
    holds(`gridcut.wasm never arriving: said after the time (${never})`,
          never.includes('did not arrive within 2 seconds'));
    await waiting.close();
  });

  await scenario('a Worker that fails', async () => {
    await open(`${address}workerless/`);
    const on = await shown('sortdemo');
    holds(`a failing Worker: said (${on.problem})`, on.problem.includes('did not finish') &&
          on.problem.includes('worker'));
    check('a failing Worker: no exit status shown', on.status, '');
    check('a failing Worker: not marked as a match', on.match, undefined);
  });

  await scenario('main.js missing, or served as text', async () => {
    for (const where of ['mainless', 'plain']) {
      await page.goto(`${address}${where}/`);
      await page.waitForSelector('#notice:not([hidden])');
      holds(`${where}: the page says its script did not load (${await text('#notice')})`,
            (await text('#notice')).includes('main.js') &&
            await page.$eval('#loading', (p) => p.hidden));
    }
  });

  await scenario('a run past the time limit', async () => {
    // A time limit too short for any run: each is stopped and says so, and
    // the page carries on.
    const limited = await browser.newPage();
    await limited.evaluateOnNewDocument(() => { globalThis.exercisesTimeLimit = 0.001; });
    await limited.goto(address);
    await limited.waitForSelector('body[data-ready="true"]');
    const stopped = await limited.$eval('#collabel', (section) => ({
      problem: section.querySelector('.problem').textContent,
      status: section.querySelector('.status').textContent,
    }));
    holds(`a run past the time limit: said (${stopped.problem})`,
          stopped.problem.includes('was stopped') && stopped.status === '');
    await limited.close();
  });

  await scenario('reduced motion: nothing advances by itself', async () => {
    if (which !== 'chromium') {
      console.log('skipped: reduced motion: WebDriver BiDi cannot emulate it in Firefox; Chromium checks it');
      return;
    }
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    try {
      await open(address);
      check('reduced motion: every Play off, saying why', await page.$$eval('.picture .stepper', (all) => all
        .map((box) => `${box.querySelector('button[aria-pressed]').disabled} ${box.querySelector('.still').hidden}`)
        .join(', ')), 'true false, true false, true false, true false');
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
      // The page hears of the change as an event, after this returns.
      await page.waitForFunction(() => [...document.querySelectorAll('.picture .stepper .still')]
        .every((still) => still.hidden), { timeout: 10000 }).catch(() => {});
      check('motion allowed again: every Play on', await page.$$eval('.picture .stepper', (all) => all
        .map((box) => `${box.querySelector('button[aria-pressed]').disabled} ${box.querySelector('.still').hidden}`)
        .join(', ')), 'false true, false true, false true, false true');
    } finally {
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
    }
  });

  await scenario('JavaScript turned off', async () => {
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
  });

  await scenario('opened as a file', async () => {
    await page.goto(`file://${site}/index.html`);
    await page.waitForSelector('#notice:not([hidden])');
    holds('opened as a file: says to serve it over http',
          (await text('#notice')).includes('Serve this folder over http'));
  });

  const elsewhere = requests.filter((url) => !url.startsWith(address) && !/^(file|data):/.test(url));
  check('nothing loaded from another site', elsewhere.join(' '), '');
} finally {
  await browser.close();
  stalled.forEach((response) => response.destroy());
  server.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures > 0) {
  console.log(`${failures} checks failed in ${which}`);
  process.exit(1);
}
console.log(`every check passed in ${which}; screenshots in ${shots}`);
