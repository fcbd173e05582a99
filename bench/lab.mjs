// Times the lab in Chromium and Firefox ESR: from opening sortdemo's
// editor to its first build's run shown (the compiler fetched from a
// server on 127.0.0.1 into a browser that has none of it, compiled and
// started, and every object built), and a rebuild after one edit of
// sort.cpp (only its objects compiled again, then linked, run and
// checked). Prints a Markdown table of the medians and the fastest.
//   node bench/lab.mjs [<build dir>]     (default build/wasm; ROUNDS=3)
// Needs the web build with its lab (cmake --workflow --preset web), whose
// browser tests installed puppeteer-core.
import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import process from 'node:process';
import { pathToFileURL } from 'node:url';

const build = process.argv[2] ?? 'build/wasm';
const site = join(build, 'site');
const rounds = Number(process.env.ROUNDS ?? 3);
const module = join(build, 'web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js');
if (!existsSync(join(site, 'lab')) || !existsSync(module)) {
  console.error(`bench/lab.mjs: no lab in ${site}, or no puppeteer-core: run cmake --workflow --preset web first`);
  process.exit(1);
}
const { default: puppeteer } = await import(pathToFileURL(module));

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.json': 'application/json', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(site, path.endsWith('/') ? `${path}index.html` : path);
  if (!file.startsWith(site) || !existsSync(file) || statSync(file).isDirectory()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'text/plain' });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

const browsers = {
  chromium: { executablePath: '/usr/bin/chromium-headless-shell', headless: 'shell', args: ['--no-sandbox'] },
  firefox: { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, protocol: 'webDriverBiDi' },
};
const settled = (page) => page.waitForFunction(() => ['checked', 'failed'].includes(document.querySelector('#sortdemo').dataset.lab) &&
  document.querySelector('#sortdemo').dataset.state === 'done', { timeout: 600000 });

// One round in a new browser: the two times, in seconds.
async function round(options) {
  const browser = await puppeteer.launch(options);
  try {
    const page = await browser.newPage();
    await page.goto(address);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 120000 });
    const began = Date.now();
    await page.click('#sortdemo button.edit');
    await page.waitForFunction(() => document.querySelector('#sortdemo .lab-status')?.textContent === 'The compiler is ready.',
                               { timeout: 600000 });
    const build = () => page.$eval('#sortdemo .lab-controls button', (b) => b.click());
    await build();
    await settled(page);
    const first = (Date.now() - began) / 1000;
    await page.evaluate(async () => {
      const { EditorView } = await import('@codemirror/view');
      const editor = EditorView.findFromDOM(document.querySelector('#sortdemo .lab-editor[data-file="sortdemo/sort.cpp"] .cm-editor'));
      const at = editor.state.doc.toString().indexOf('pos + 1, hi');
      editor.dispatch({ changes: { from: at + 4, to: at + 7, insert: '+ 2' } });
    });
    const again = Date.now();
    await build();
    await settled(page);
    return [first, (Date.now() - again) / 1000];
  } finally {
    await browser.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [];
for (const [name, options] of Object.entries(browsers)) {
  if (!existsSync(options.executablePath)) {
    console.error(`bench/lab.mjs: no ${options.executablePath}, so no ${name}`);
    continue;
  }
  const times = [];
  for (let i = 0; i < rounds; i += 1) {
    times.push(await round(options));
  }
  const col = (k) => times.map((t) => t[k]);
  rows.push(`| ${name} | ${median(col(0)).toFixed(1)} s | ${Math.min(...col(0)).toFixed(1)} s | ` +
            `${median(col(1)).toFixed(2)} s | ${Math.min(...col(1)).toFixed(2)} s |`);
}
server.close();
console.log(`${rounds} rounds a browser, each in a new browser:\n`);
console.log('| browser | Edit to the first run, median | fastest | a rebuild after one edit, median | fastest |');
console.log('|---|---:|---:|---:|---:|');
console.log(rows.join('\n'));
