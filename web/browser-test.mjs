// The browser test of the page, as a person uses it: unpacks the site
// tarball, serves it on 127.0.0.1, opens it in Debian's Chromium or
// Firefox ESR through puppeteer-core, and runs the scenarios: those of
// every program and of the page as a whole (browser-scenarios.mjs), and
// each program's own, from page-test.mjs in its folder (programs.txt
// names the folders), each given `t`: the page and what checks it. Each
// scenario is reported on its own: one that fails or times out does not
// hide the ones after it, and a failed check from a program's file names
// that file. Saves screenshots in <screenshots>.
//   node browser-test.mjs chromium|firefox <site tarball> <programs.txt>
//        <wasi-run.mjs> <screenshots> [<npm> [<lab tarball>]]
// The lab tarball, where it was made, is unpacked into the site.
// Installs puppeteer-core and axe-core with npm (package-lock.json) beside
// itself where they are missing. Exits 77, saying why, where there is no
// such browser or the modules cannot be had; with
// EXERCISES_BROWSER_TESTS_REQUIRED=1 (CI) those fail instead.
import { execFileSync, spawnSync } from 'node:child_process';
import { closeSync, cpSync, existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, readdirSync,
         rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize } from 'node:path';
import process from 'node:process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, axe, before, broken, victims } from './browser-scenarios.mjs';
import { labTools } from './lab-scenarios.mjs';

// `node browser-test.mjs modules <npm>` only installs the modules, for the
// browsers' tests to share.
const [which, tarball, programsFile, runner, shots, npm, labTarball] = process.argv[2] === 'modules'
  ? ['modules', null, null, null, null, process.argv[3]] : process.argv.slice(2);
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
const executable = which === 'modules' ? null : candidates[which].find((path) => path && existsSync(path));
if (!executable && which !== 'modules') {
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
if (which === 'modules') {
  console.log(`puppeteer-core and axe-core in ${modules}`);
  process.exit(0);
}
const { default: puppeteer } = await import('puppeteer-core');
const axeSource = readFileSync(join(modules, 'axe-core', 'axe.min.js'), 'utf8');

rmSync(shots, { recursive: true, force: true });
mkdirSync(shots, { recursive: true });

// A failed check names the file its scenario is in, where that is a
// program's.
let failures = 0;
let checking = null;
function check(what, shown, expected) {
  if (shown === expected) {
    console.log(`ok: ${what}`);
  } else {
    failures += 1;
    console.log(`FAIL${checking ? ` [${checking}]` : ''}: ${what}: the page shows ` +
                `${JSON.stringify(shown)?.slice(0, 300)}, expected ${JSON.stringify(expected)?.slice(0, 300)}`);
  }
}
const holds = (what, condition) => check(what, condition, true);

// The programs, and each one's checks (page-test.mjs in its folder).
const programs = readFileSync(programsFile, 'utf8').trim().split('\n')
  .map((line) => line.split('\t'));
const pageTests = [];
for (const [name, folder] of programs) {
  const file = join(folder, 'page-test.mjs');
  if (existsSync(file)) {
    pageTests.push({ name, file: `${name}/page-test.mjs`, ...await import(pathToFileURL(file)) });
  }
}

// The site as the tarball unpacks, and broken copies of it.
const work = mkdtempSync(join(tmpdir(), 'browser-test-'));
execFileSync('tar', ['-xzf', tarball, '-C', work]);
const site = join(work, readdirSync(work)[0]);
const [, victim] = victims(programs);
for (const [name, breakIt] of Object.entries(broken)) {
  cpSync(site, join(work, name), { recursive: true });
  breakIt(join(work, name), victims(programs));
}
// The lab in the site alone, not in its broken copies.
if (labTarball && existsSync(labTarball)) {
  execFileSync('tar', ['-xzf', labTarball, '-C', work]);
}

// What the program writes for `input`, run under Node.js's WASI. The input
// goes through a file: a program that stops reading early never meets a
// closed pipe.
function expected(name, input) {
  const file = join(work, 'input');
  writeFileSync(file, input);
  const fd = openSync(file, 'r');
  const r = spawnSync(process.execPath, [runner, join(site, `${name}.wasm`)],
                      { stdio: [fd, 'pipe', 'pipe'], encoding: 'utf8', maxBuffer: 1 << 26 });
  closeSync(fd);
  if (r.error || r.status === null) {
    throw new Error(`${name} could not be run under Node.js: ${r.error ?? r.signal}`);
  }
  return { out: r.stdout, err: r.stderr, status: String(r.status) };
}

// /missing/... and the other broken copies' names serve those copies, the
// rest the site.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.json': 'application/json', '.wasm': 'application/wasm' };
const stalled = [];
// What the server sent of the lab, and of its compiler, in bytes; and,
// while `hold` is set, the compiler's files held back (as a slow network
// would).
const lab = { sent: 0, compiler: 0, hold: false };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const [, first] = path.split('/');
  const root = first in broken ? work : site;
  const file = join(root, path.endsWith('/') ? `${path}index.html` : path);
  if (!file.startsWith(root) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  // /dropped/ cuts the victim's .wasm off halfway, its connection closed;
  // /stalled/ never answers for it.
  if (file.endsWith(`/${victim}.wasm`) && (first === 'dropped' || first === 'stalled')) {
    stalled.push(response);
    if (first === 'dropped') {
      const bytes = readFileSync(file);
      response.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': bytes.length });
      response.write(bytes.subarray(0, bytes.length >> 1), () => response.destroy());
    }
    return;
  }
  if (lab.hold && path.startsWith('/lab/@yowasp/')) {
    stalled.push(response);
    return;
  }
  // /plain/ serves main.js as text, which a browser does not run.
  const type = first === 'plain' && file.endsWith('main.js') ? 'text/plain'
    : types[extname(file)] ?? 'text/plain';
  // The lab's files as a static server sends them: with their time, and
  // 304 where the browser has them already.
  const modified = statSync(file).mtime.toUTCString();
  if (path.startsWith('/lab/') && request.headers['if-modified-since'] === modified) {
    response.writeHead(304).end();
    return;
  }
  const bytes = readFileSync(file);
  if (path.startsWith('/lab/')) {
    lab.sent += bytes.length;
    lab.compiler += path.startsWith('/lab/@yowasp/') ? bytes.length : 0;
  }
  response.writeHead(200, { 'Content-Type': type, 'Last-Modified': modified });
  response.end(bytes);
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
const built = JSON.parse(readFileSync(join(site, 'programs.json'), 'utf8'));

// Each scenario on its own: a failing wait fails that scenario, and the
// next one still runs.
async function scenario(name, body, file = null) {
  console.log(`-- ${name}${file ? ` (${file})` : ''}`);
  checking = file;
  const began = Date.now();
  try {
    await body();
  } catch (error) {
    failures += 1;
    console.log(`FAIL${file ? ` [${file}]` : ''}: ${name}: it stopped: ${String(error).split('\n')[0]}`);
  }
  checking = null;
  console.log(`   (${((Date.now() - began) / 1000).toFixed(1)} s)`);
}

// A new page, as every scenario starts from.
async function newPage(on, requests = null) {
  const page = await on.newPage();
  page.setDefaultTimeout(120000);
  if (requests) {
    page.on('request', (request) => requests.push(request.url()));
  }
  await page.setViewport({ width: 1000, height: 800 });
  return page;
}


// The tools that drive a picture's stepper: a line's number clicked, a
// link to a step made, and an address opened in a page of its own.
function stepping(t) {
  return {
    // Clicks the number of the line whose code is `code` in a picture's
    // source beside its stepper, with Shift held for `back`: the stepper's
    // position and note after.
    toLine: (picture, code, back = false) => t.page.$eval(picture, (box, wanted, shift) => {
      const row = [...box.querySelectorAll('.beside tr')]
        .find((tr) => tr.cells[2]?.textContent.trim() === wanted);
      row?.querySelector('th button')?.dispatchEvent(new MouseEvent('click', { bubbles: true, shiftKey: shift }));
      return [box.querySelector('.stepper .position').textContent, box.querySelector('.stepper > p.note').textContent];
    }, code, back),
    // `href` opened in a page of its own, once it is ready: body(page),
    // then the page closed.
    visit: async (href, body) => {
      const other = await newPage(t.page.browser(), requests);
      try {
        await other.goto(href);
        await other.waitForSelector('body[data-ready="true"]');
        return await body(other);
      } finally {
        await other.close();
      }
    },
    // A picture's "Link to this step": the link it gives.
    linkTo: (picture) => t.page.$eval(picture, (box) => {
      [...box.querySelectorAll('.stepper button')].find((b) => b.textContent === 'Link to this step')?.click();
      return box.querySelector('.stepper .linked a')?.href ?? '';
    }),
  };
}

// What a scenario is given: the page (which inScheme may swap for one in
// another browser) and the checks and helpers that read it.
async function tools(first) {
  const t = {
    page: first, which, browser, address, site, programs, built, pageTests, axeSource, requests,
    served: lab,
    check, holds, expected,
    version: /^exercises-(.*)-web\.tar\.gz$/.exec(tarball.split('/').pop())[1],
    steppers: built.programs.filter((program) => program.picture),
    builtProgram: (name) => built.programs.find((program) => program.name === name),
    shot: (file) => join(shots, file),
    // What the section of `name` shows: each output's bytes without the
    // marks drawn over them (they are CSS, not text), and its state.
    shown: (name) => t.page.$eval(`#${name}`, (section) => ({
      out: section.querySelector('.stdout pre').textContent,
      err: section.querySelector('.stderr pre').textContent,
      status: section.querySelector('.status').textContent,
      problem: section.querySelector('.problem').hidden ? ''
        : section.querySelector('.problem').textContent,
      match: section.dataset.match,
      state: section.dataset.state,
    })),
    compare: (what, on, want) => {
      check(`${what}: standard output`, on.out, want.out);
      check(`${what}: standard error`, on.err, want.err);
      check(`${what}: exit status`, on.status, want.status);
    },
    open: async (url) => {
      await t.page.goto(url);
      await t.page.waitForSelector('body[data-ready="true"]');
    },
    text: (selector) => t.page.$eval(selector, (node) => node.textContent),
    openAll: () => t.page.$$eval('details', (all) => all.forEach((d) => { d.open = true; })),
    // The count a source table shows beside the line whose code is `code`.
    ran: (name, code) => t.page.$$eval(`#${name} .source tr`, (rows, wanted) => rows
      .filter((row) => row.cells[2]?.textContent.trim() === wanted)
      .map((row) => row.cells[1].textContent), code),
    // Steps a stepper to step k through its slider; its position and text.
    stepTo: (selector, k) => t.page.$eval(selector, (box, to) => {
      const slider = box.querySelector('input[type="range"]');
      slider.value = String(to);
      slider.dispatchEvent(new Event('input'));
      return [box.querySelector('.position').textContent, box.querySelector('.step').textContent];
    }, k),
    // The marks drawn over the bytes that cannot be seen. (Firefox gives
    // the rule's attr() as it stands, Chromium its value.)
    marks: (selector) => t.page.$$eval(`${selector} .mark`, (all) => all.map((mark) => {
      const content = window.getComputedStyle(mark, '::after').content;
      return content === 'attr(data-mark)' ? `"${mark.dataset.mark}"` : content;
    }).join(' ')),
    inScheme: (scheme, body) => inScheme(t, scheme, body),
    axe: (what) => axe(t, what),
    // Checks made for a program's file, named for it where they fail.
    as: async (file, body) => {
      const outer = checking;
      checking = file;
      try {
        await body();
      } finally {
        checking = outer;
      }
    },
  };
  return Object.assign(t, stepping(t), { lab: labTools(t) });
}

// The scheme a page prefers: Chromium emulates it; Firefox over WebDriver
// BiDi cannot, so a Firefox is started with its preference.
async function inScheme(t, scheme, body) {
  if (which === 'chromium') {
    await t.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    try {
      await body();
    } finally {
      await t.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    }
    return;
  }
  const other = await puppeteer.launch({ ...options, extraPrefsFirefox: {
    ...options.extraPrefsFirefox,
    'layout.css.prefers-color-scheme.content-override': scheme === 'dark' ? 0 : 1,
  } });
  const saved = t.page;
  try {
    t.page = await newPage(other);
    await body();
  } finally {
    t.page = saved;
    await other.close();
  }
}

const requests = [];
const t = await tools(await newPage(browser, requests));
try {
  for (const [name, body] of before) {
    await scenario(name, () => body(t));
  }
  for (const tests of pageTests) {
    for (const [name, body] of tests.scenarios ?? []) {
      await scenario(name, () => body(t), tests.file);
    }
  }
  for (const [name, body] of after) {
    await scenario(name, () => body(t));
  }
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
