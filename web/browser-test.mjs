// The browser test of the page, as a person uses it: serves the built
// site on 127.0.0.1, opens it in Debian's Chromium through puppeteer-core,
// and checks what the page shows for each program against what the
// program itself writes, run under Node.js's WASI: byte for byte, its
// standard output and error, and its exit status. Saves a screenshot.
//   node browser-test.mjs <site> <programs.txt> <wasi-run.mjs> <screenshot.png>
// Exits 77, saying why, where there is no Chromium.
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import process from 'node:process';
import puppeteer from 'puppeteer-core';

const [site, programsFile, runner, screenshot] = process.argv.slice(2);
rmSync(screenshot, { force: true });
const browsers = [process.env.EXERCISES_CHROMIUM, '/usr/bin/chromium-headless-shell',
                  '/usr/bin/chromium'].filter((path) => path && existsSync(path));
if (browsers.length === 0) {
  console.log('skipped: no Chromium (Debian: apt-get install chromium-headless-shell)');
  process.exit(77);
}

let failures = 0;
function check(what, shown, expected) {
  if (shown === expected) {
    console.log(`ok: ${what}`);
  } else {
    failures += 1;
    console.log(`FAIL: ${what}: the page shows ${JSON.stringify(shown)},` +
                ` expected ${JSON.stringify(expected)}`);
  }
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

const types = { '.html': 'text/html', '.js': 'text/javascript',
                '.json': 'application/json', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(site, path.endsWith('/') ? `${path}index.html` : path);
  if (!file.startsWith(site) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: browsers[0],
  headless: 'shell',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update',
         '--disable-sync'],
});
try {
  const page = await browser.newPage();
  page.setDefaultTimeout(120000);
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.setViewport({ width: 1000, height: 800 });

  // What the section of `name` shows.
  const shown = (name) => page.$eval(`#${name}`, (section) => ({
    out: section.querySelector('.stdout').textContent,
    err: section.querySelector('.stderr').textContent,
    status: section.querySelector('.status').textContent,
  }));
  const compare = (what, on, want) => {
    check(`${what}: standard output`, on.out, want.out);
    check(`${what}: standard error`, on.err, want.err);
    check(`${what}: exit status`, on.status, want.status);
  };

  await page.goto(address);
  await page.waitForSelector('body[data-ready="true"]');
  const programs = readFileSync(programsFile, 'utf8').trim().split('\n')
    .map((line) => line.split('\t'));
  for (const [name, folder] of programs) {
    const input = existsSync(join(folder, 'example.in'))
      ? readFileSync(join(folder, 'example.in'), 'utf8').replace(/\r?\n$/, '') : '';
    const example = readFileSync(join(folder, 'example.out'), 'utf8');
    compare(`${name}, its example`, await shown(name),
            { out: example, err: '', status: '0' });
  }
  await page.screenshot({ path: screenshot, fullPage: true });
  console.log(`screenshot: ${screenshot}`);

  // collabel's box, typed into as a person would, then Enter.
  const box = '#collabel input';
  const typed = async (text) => {
    const runs = await page.$eval('#collabel', (section) => section.dataset.runs);
    await page.$eval(box, (input) => { input.value = ''; });
    await page.type(box, text);
    await page.focus(box);
    await page.keyboard.press('Enter');
    await page.waitForFunction(
      (before) => document.getElementById('collabel').dataset.runs !== before, {}, runs);
  };
  for (const input of ['703', '16384', '2147483647', '0', '-5', 'abc', '2147483648', '']) {
    await typed(input);
    compare(`collabel, typed "${input}"`, await shown('collabel'), expected('collabel', input));
    check(`collabel, typed "${input}": the address`,
          new URL(page.url()).searchParams.get('collabel'), input);
  }

  // A megabyte of digits, pasted rather than typed.
  const digits = '9'.repeat(1 << 20);
  const runs = await page.$eval('#collabel', (section) => section.dataset.runs);
  await page.$eval(box, (input, value) => { input.value = value; }, digits);
  await page.$eval('#collabel form', (form) => form.requestSubmit());
  await page.waitForFunction(
    (before) => document.getElementById('collabel').dataset.runs !== before, {}, runs);
  compare('collabel, a megabyte of digits', await shown('collabel'),
          expected('collabel', digits));

  // The address gives the input, so that a result can be linked.
  await page.goto(`${address}?collabel=16384`);
  await page.waitForSelector('body[data-ready="true"]');
  check('collabel from the address: its box', await page.$eval(box, (input) => input.value), '16384');
  compare('collabel from the address', await shown('collabel'), expected('collabel', '16384'));

  const elsewhere = requests.filter((url) => !url.startsWith(address));
  check('nothing loaded from another site', elsewhere.join(' '), '');
} finally {
  await browser.close();
  server.close();
}
if (failures > 0) {
  console.log(`${failures} checks failed`);
  process.exit(1);
}
console.log('every check passed');
