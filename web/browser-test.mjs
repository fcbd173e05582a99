// The browser test of the page, as a person uses it: unpacks the site
// tarball, serves it on 127.0.0.1, opens it in Debian's Chromium or
// Firefox ESR through puppeteer-core, and checks what the page shows:
// each program's bytes against what the program itself writes under
// Node.js's WASI, an error then a success, a megabyte of input, a missing
// and a swapped .wasm, the page opened as a file, the pictures' facts,
// axe-core's accessibility rules and a phone-sized screen. Saves
// screenshots in <screenshots>.
//   node browser-test.mjs chromium|firefox <site tarball> <programs.txt>
//        <wasi-run.mjs> <screenshots> [<npm>]
// Installs puppeteer-core and axe-core with npm (package-lock.json) beside
// itself where they are missing. Exits 77, saying why, where there is no
// such browser or the modules cannot be had; with
// EXERCISES_BROWSER_TESTS_REQUIRED=1 (CI) those fail instead.
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync,
         rmSync } from 'node:fs';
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
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const [, first] = path.split('/');
  const root = first in broken ? work : site;
  const file = join(root, path.endsWith('/') ? `${path}index.html` : path);
  if (!file.startsWith(root) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'text/plain' });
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
try {
  const page = await browser.newPage();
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

  // Every program on its example, beside its expected output.
  await open(address);
  for (const [name, folder] of programs) {
    const example = readFileSync(join(folder, 'example.out'), 'utf8');
    const on = await shown(name);
    compare(`${name}, its example`, on, { out: example, err: '', status: '0' });
    check(`${name}: marked as the expected output`, on.match, 'true');
    const manual = await text(`#${name} .manual pre`);
    holds(`${name}: its manual, with DESCRIPTION, EXIT STATUS and EXAMPLES`,
          ['DESCRIPTION', 'EXIT STATUS', 'EXAMPLES'].every((head) => manual.includes(head)));
    holds(`${name}: its source`, (await text(`#${name} .source`)).includes('int main('));
  }
  // sortdemo's contracts and their proof, as the build wrote them.
  const proof = JSON.parse(readFileSync(join(site, 'programs.json'), 'utf8'))
    .programs.find((program) => program.name === 'sortdemo').proof;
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
  // The bytes that cannot be seen, marked as the page draws them.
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
  const version = /^exercises-(.*)-web\.tar\.gz$/.exec(tarball.split('/').pop())[1];
  check('the version', await text('#version'), version);
  check('nothing still says Loading', await page.$$eval('#loading:not([hidden])', (n) => n.length), 0);

  // The pictures, with every text alternative opened.
  await page.$$eval('details', (all) => all.forEach((d) => { d.open = true; }));
  await page.waitForSelector('#sortdemo .picture[data-steps]');
  await page.waitForSelector('#gridcut .picture[data-cut]');
  const steps = await text('#sortdemo ol.steps');
  const arrays = ['2 1 5 24 6 8 19 27 6 12 13 17', '1 2 5 24 6 8 19 27 6 12 13 17',
                  '1 2 5 13 6 8 19 17 6 12 24 27', '1 2 5 6 6 8 12 13 17 19 24 27'];
  let from = 0;
  for (const array of arrays) {
    const found = steps.indexOf(`: ${array}`, from);
    holds(`sortdemo's steps hold ${array} in order`, found >= 0);
    from = found + 1;
  }
  holds('sortdemo: partition 0..11, pivot 5, ends at 2',
        steps.includes('partition 0..11, pivot 5, ends at 2: 2 1 5 24 6 8 19 27 6 12 13 17'));
  // Stepping: Next until each of the first four partitions has ended.
  const placed = [];
  for (let i = 0; i < 40 && placed.length < 4; i += 1) {
    await page.click('#sortdemo .controls button:nth-of-type(2)');
    const step = await text('#sortdemo p.step');
    if (step.includes(', ends at ')) {
      placed.push(step.split(': ').pop());
    }
  }
  check('sortdemo, stepped: the arrays after partitions 1 to 4', placed.join(' | '), arrays.join(' | '));
  await (await page.$('#sortdemo .picture')).screenshot({ path: join(shots, 'sortdemo.png') });

  const ownList = async (list) => {
    const before = await page.$eval('#sortdemo ol.steps', (ol) => ol.textContent);
    await page.$eval('#sortdemo-list', (input) => { input.value = ''; });
    await page.type('#sortdemo-list', list);
    await page.click('#sortdemo .list-form button[type="submit"]');
    await page.waitForFunction((old) => document.querySelector('#sortdemo ol.steps').textContent !== old,
                               {}, before);
    return page.$$eval('#sortdemo ol.steps li', (items) => items.map((li) => li.textContent));
  };
  // The array after the last partition, which the calls after it leave.
  const sorted = (own) => own.filter((step) => step.includes(' ends at ')).pop().split(': ').pop();
  let own = await ownList('5 4 3 2 1');
  check('sortdemo, 5 4 3 2 1: sorted', sorted(own), '1 2 3 4 5');
  own = await ownList('7 7 7 7 7');
  check('sortdemo, five equal keys: the first partition',
        own.slice(1, 4).map((step) => step.replace(/: [-\d ]+$/, '')).join(' | '),
        'partition 0..4, pivot 7: exchange positions 1 and 4 | ' +
        'partition 0..4, pivot 7: exchange positions 2 and 3 | partition 0..4, pivot 7, ends at 2');
  own = await ownList('2147483647, -2147483648, 0');
  check('sortdemo, extreme values sorted', sorted(own), '-2147483648 0 2147483647');

  const chart = await page.$$eval('#gridcut table tr td:nth-child(2)', (cells) => cells.map((c) => c.textContent));
  check("gridcut's chart", chart.join(' '), '4 24 72 80 168 168 344 304 528 176 168');
  holds('gridcut: 1018 cuts', (await text('#gridcut .picture')).includes('of the 1018'));
  // Every cut drawn, one after another.
  const drawn = await page.$eval('#gridcut .picture', async (picture) => {
    const next = picture.querySelectorAll('.controls button')[1];
    const seen = new Set();
    for (let i = 0; i < 1018; i += 1) {
      seen.add(picture.querySelector('p.cut').textContent.split(',')[0]);
      next.click();
    }
    return [seen.size, picture.dataset.cut, picture.querySelectorAll('svg polyline').length];
  });
  check('gridcut: every one of the 1018 cuts drawn, then back to the first', drawn.join(' '), '1018 1 1');
  await page.$eval('#gridcut-cut', (input) => { input.value = '1018'; input.dispatchEvent(new Event('change')); });
  holds('gridcut: cut 1018 of 1018', (await text('#gridcut p.cut')).startsWith('Cut 1018 of 1018'));
  await (await page.$('#gridcut .picture')).screenshot({ path: join(shots, 'gridcut.png') });

  const digits = await text('#digiteq .picture');
  holds('digiteq: 11/3 and 41/9', digits.includes('726/198 = 5 + 4/3 + 11/3 = 10') &&
        digits.includes('738/162 = 5 + 4/9 + 41/9 = 10'));
  const whole = await page.$$eval('#digiteq li.whole', (items) => items.map((li) => li.textContent.split(' =')[0]));
  check('digiteq: the solutions whose fractions are both whole', whole.join(' | '),
        '3 + 5/1 + 972/486 | 4 + 9/3 + 528/176 | 5 + 3/1 + 972/486 | 6 + 4/2 + 358/179 | 6 + 4/2 + 718/359');
  await (await page.$('#digiteq .picture')).screenshot({ path: join(shots, 'digiteq.png') });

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
  const ran = (runs) => page.waitForFunction(
    (before) => document.getElementById('collabel').dataset.runs !== before, {}, runs);
  for (const input of ['abc', '703', '16384', '2147483647', '0', '-5', '\n\n  +27 rest', '2147483648', '']) {
    await ran(await typed(input));
    compare(`collabel, typed ${JSON.stringify(input)}`, await shown('collabel'), expected('collabel', input));
    check(`collabel, typed ${JSON.stringify(input)}: the address`,
          new URL(page.url()).searchParams.get('collabel'), input);
  }
  await ran(await typed('abc'));
  await ran(await typed('16384'));
  const label = await text('#collabel .picture');
  holds('collabel, 16384: XFD', label.includes('16384 is XFD'));
  check('collabel, 16384: letter by letter, 630 and 24 remaining',
        (await page.$$eval('#collabel .picture tr', (rows) => rows.slice(1).map(
          (row) => [...row.cells].map((cell) => cell.textContent).join(' ')))).join(' | '),
        '16384 4 D 4 630 | 630 6 F 6 24 | 24 24 X 24 0');
  check('collabel, abc then 16384: the refusal gone', (await shown('collabel')).err, '');
  await (await page.$('#collabel .picture')).screenshot({ path: join(shots, 'collabel.png') });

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
  await ran(runs);
  compare('collabel, 3 MiB of 9s', await shown('collabel'), expected('collabel', big));
  holds('the address under 8 KiB', page.url().length < 8192);
  holds('the page says why the address drops the input',
        (await text('#collabel .address')).includes('does not name it'));
  const reload = await page.reload();
  check('reload: HTTP 200', reload.status(), 200);
  await page.waitForSelector('body[data-ready="true"]');

  // axe-core, every text alternative open; then a phone's width.
  await page.$$eval('details', (all) => all.forEach((d) => { d.open = true; }));
  await page.waitForSelector('#gridcut .picture[data-cut]');
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`));
  check('axe-core: no violations', violations.join('; '), '');
  await page.screenshot({ path: join(shots, 'desktop.png'), fullPage: true });
  await page.setViewport({ width: 390, height: 844 });
  const wide = await page.evaluate(() => document.documentElement.scrollWidth);
  holds(`no sideways scroll at 390 pixels (the page is ${wide} wide)`, wide <= 390);
  await page.screenshot({ path: join(shots, 'phone.png'), fullPage: true });
  await page.setViewport({ width: 1000, height: 800 });

  // A missing and a swapped .wasm: each said, the others still run.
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

  // Opened as a file.
  await page.goto(`file://${site}/index.html`);
  await page.waitForSelector('#notice:not([hidden])');
  holds('opened as a file: says to serve it over http',
        (await text('#notice')).includes('Serve this folder over http'));

  const elsewhere = requests.filter((url) => !url.startsWith(address) && !/^(file|data):/.test(url));
  check('nothing loaded from another site', elsewhere.join(' '), '');
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures > 0) {
  console.log(`${failures} checks failed in ${which}`);
  process.exit(1);
}
console.log(`every check passed in ${which}; screenshots in ${shots}`);
