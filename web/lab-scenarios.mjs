// The browser test's tools for the lab (web/lab.js), which a program's
// page-test.mjs drives, and the lab's scenarios of the page as a whole:
// every program's own source built in the page, the lab in the dark scheme
// and at a phone's width, an edit that traps or never ends, a fetch of the
// compiler cancelled, where the lab is not in the site, a malformed link.

// The editor's text and changes go through CodeMirror's own view, as the
// page's import map loads it.
async function view(page, name, path, body, ...args) {
  return page.evaluate(async (at, file, code, rest) => {
    const { EditorView } = await import('@codemirror/view');
    const holder = document.querySelector(`#${at} .lab-editor[data-file="${file}"]`);
    const editor = EditorView.findFromDOM(holder.querySelector('.cm-editor'));
    // eslint-disable-next-line no-new-func
    return new Function('editor', 'holder', 'args', code)(editor, holder, rest);
  }, name, path, body, args);
}

export function labTools(t) {
  const tools = {
    // Whether this site has the lab (the page says so where it has not).
    included: () => t.built.lab.included,
    // Opens `name`'s editor, and waits for the compiler or what stopped it.
    open: async (name, page = t.page) => {
      await page.click(`#${name} button.edit`);
      await page.waitForFunction((at) => {
        const lab = document.querySelector(`#${at} .lab`);
        return lab.querySelector('.lab-status')?.textContent === 'The compiler is ready.' ||
          !(lab.querySelector('.problem')?.hidden ?? true);
      }, {}, name);
      return tools.said(name, page);
    },
    // What the lab of `name` says.
    said: (name, page = t.page) => page.$eval(`#${name}`, (section) => {
      const lab = section.querySelector('.lab');
      return {
        state: section.dataset.lab,
        status: lab.querySelector('.lab-status')?.textContent,
        fetched: lab.querySelector('.lab-fetched')?.textContent,
        problem: lab.querySelector('.problem')?.hidden ? '' : lab.querySelector('.problem')?.textContent,
        check: lab.querySelector('.lab-check')?.textContent,
        diagnostics: [...lab.querySelectorAll('.lab-diagnostics li')].map((li) => li.textContent),
        marked: Object.fromEntries([...lab.querySelectorAll('.lab-editor')]
          .map((holder) => [holder.dataset.file, holder.dataset.marked ?? ''])),
        errorMarks: lab.querySelectorAll('.cm-lint-marker-error').length,
        verdict: section.querySelector('.verdict').textContent,
        out: section.querySelector('.stdout pre').textContent,
        expected: section.querySelector('.expected pre').textContent,
        link: lab.querySelector('.lab-link a')?.href ?? '',
      };
    }),
    text: (name, path, page = t.page) => view(page, name, path, 'return editor.state.doc.toString();'),
    // Selects `from` in the file's editor and types `to` over it, as a
    // person would.
    type: async (name, path, from, to, page = t.page) => {
      const found = await view(page, name, path, `
        const at = editor.state.doc.toString().indexOf(args[0]);
        if (at < 0) return false;
        holder.closest('details').open = true;
        editor.dispatch({ selection: { anchor: at, head: at + args[0].length }, scrollIntoView: true });
        editor.focus();
        return true;`, from);
      if (found) {
        await page.keyboard.type(to);
      }
      return found;
    },
    // The line the cursor is on in the file's editor.
    cursorLine: (name, path, page = t.page) => view(page, name, path,
      'return editor.state.doc.lineAt(editor.state.selection.main.head).number;'),
    // Clicks one of the lab's controls by its words, and waits for the
    // section's lab state to become one of `states`.
    press: async (name, words, states, page = t.page) => {
      await page.$eval(`#${name} .lab`, (lab, w) => [...lab.querySelectorAll('button')]
        .find((b) => b.textContent.startsWith(w)).click(), words);
      await tools.settled(name, states, page);
      return tools.said(name, page);
    },
    settled: (name, states, page = t.page) => page.waitForFunction((at, wanted) =>
      wanted.includes(document.querySelector(`#${at}`).dataset.lab) &&
      document.querySelector(`#${at}`).dataset.state === 'done', {}, name, states),
  };
  return tools;
}

// base64url of UTF-8 text, as a link to an edit holds it.
export const base64url = (text) => Buffer.from(text, 'utf8').toString('base64url');

// In a page of its own where a run may take `limit` seconds, the address
// `href` opened and body(page) run.
async function limited(t, limit, href, body) {
  const page = await t.page.browser().newPage();
  page.setDefaultTimeout(180000);
  await page.evaluateOnNewDocument((seconds) => { globalThis.exercisesTimeLimit = seconds; }, limit);
  try {
    await page.goto(href);
    await page.waitForSelector('body[data-ready="true"]');
    await body(page);
  } finally {
    await page.close();
  }
}

export const scenarios = [
  ['every program\'s lab: its own source built, run and checked in the page', async (t) => {
    const { check, holds, lab, built } = t;
    if (!lab.included()) {
      return;
    }
    await t.open(t.address);
    for (const program of built.programs) {
      await lab.open(program.name);
      // An edit an earlier scenario kept in this browser, gone.
      await lab.press(program.name, 'Reset', ['back']);
      const said = await lab.press(program.name, 'Build and run', ['checked', 'failed']);
      check(`${program.name}, its own source built in the page: its output matches`, said.verdict,
            '✓ Your build\'s output matches the expected output.');
      holds(`${program.name}, its own source built in the page: its check (${said.check})`, program.lab.builds.check
        ? said.check.startsWith('✓ The check of the exercise held: ')
        : said.check === `${program.name} has no check of the exercise in this build.`);
      // Its picture drawn whole from its own traced build, with nothing said wrong.
      const ready = t.pageTests.find((tests) => tests.name === program.name)?.ready;
      if (ready) {
        await t.page.waitForSelector(ready);
      }
      check(`${program.name}, its own source built in the page: its picture drawn with no problem`,
            await t.page.$$eval(`#${program.name} .picture .problem`, (all) => all
              .filter((p) => !p.hidden).map((p) => p.textContent).join(' ')), '');
    }
  }],
  ['the lab, readable: in the dark scheme with Clang\'s errors shown, and at a phone\'s width', async (t) => {
    const { check, holds, lab, built } = t;
    if (!lab.included()) {
      return;
    }
    const [first] = built.programs;
    const source = first.sources.find((file) => file.path.endsWith('.cpp'));
    await t.inScheme('dark', async () => {
      await t.open(t.address);
      await lab.open(first.name);
      holds(`${first.name}: a word typed wrong`, await lab.type(first.name, source.path, 'return', 'retrun'));
      const said = await lab.press(first.name, 'Build and run', ['failed', 'checked']);
      check(`${first.name}, dark: Clang stopped, its errors shown`, said.state, 'failed');
      await t.axe('dark, the lab open with Clang\'s errors shown');
      await lab.press(first.name, 'Reset', ['back']);
    });
    await t.page.setViewport({ width: 390, height: 800 });
    try {
      await t.open(t.address);
      await lab.open(first.name);
      holds('390 pixels wide, the lab open: nothing wider than the page',
            await t.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
      await t.axe('light, 390 pixels wide, the lab open');
      await (await t.page.$(`#${first.name} .lab`)).screenshot({ path: t.shot('lab-phone.png') });
    } finally {
      await t.page.setViewport({ width: 1000, height: 800 });
    }
  }],
  ['an edit that traps, or never ends: stopped, said, and the page goes on', async (t) => {
    const { check, holds, lab, built } = t;
    const program = built.programs.find((p) => p.lab.builds.check && !p.lab.checkReads);
    if (!lab.included() || !program) {
      return;
    }
    // The first line that opens a function's body in its first source
    // with one, given a trap or an endless loop.
    const file = program.sources.find((f) => f.path.endsWith('.cpp') && !f.path.endsWith('main.cpp'));
    const opening = file.text.split('\n').find((line) => /^\w.*\) \{$/.test(line));
    const name = file.path.split('/').pop();
    const limit = 8;
    for (const [what, body, said] of [
      ['traps', '__builtin_trap();', (shown) => shown.status.startsWith('none: the program stopped')],
      ['never ends', 'for (volatile int spin = 0; spin >= 0; spin = 0) {}',
       (shown) => shown.summary === `${program.name} did not finish: it ran for more than ${limit} seconds and was stopped.`],
    ]) {
      const edited = file.text.replace(opening, `${opening}\n  ${body}`);
      await limited(t, limit, `${t.address}#lab=${program.name}&${name}=${base64url(edited)}`, async (page) => {
        await lab.settled(program.name, ['checked', 'failed'], page);
        const shown = await page.$eval(`#${program.name}`, (section) => ({
          status: section.querySelector('.status').textContent,
          summary: section.querySelector('.summary').textContent,
        }));
        holds(`${program.name}, an edit that ${what}: said (${shown.status} ${shown.summary})`, said(shown));
        const mine = await lab.said(program.name, page);
        holds(`${program.name}, an edit that ${what}: its check said not to finish (${mine.check})`,
              mine.check.startsWith('✗ The check did not finish: '));
        const back = await lab.press(program.name, 'Reset', ['back'], page);
        check(`${program.name}, an edit that ${what}: Reset, and the page goes on`, back.verdict,
              '✓ Its output matches the expected output.');
      });
    }
  }],
  ['the compiler\'s fetch, cancelled', async (t) => {
    const { check, holds, lab, served, built } = t;
    if (!lab.included()) {
      return;
    }
    const [first] = built.programs;
    // A browser context of its own keeps nothing of the compiler yet; its
    // files are held back until the fetch is cancelled.
    const context = await t.page.browser().createBrowserContext();
    served.hold = true;
    try {
      const page = await context.newPage();
      page.setDefaultTimeout(120000);
      await page.goto(t.address);
      await page.waitForSelector('body[data-ready="true"]');
      await page.click(`#${first.name} button.edit`);
      await page.waitForFunction((at) => document.querySelector(`#${at} .lab-status`)?.textContent ===
        'Fetching the compiler…', {}, first.name);
      holds('while the compiler is fetched, its progress is shown',
            await page.$eval(`#${first.name} .lab-loading`, (p) => !p.hidden && Boolean(p.querySelector('progress'))));
      await page.$eval(`#${first.name} .lab-loading`, (p) => [...p.querySelectorAll('button')]
        .find((b) => b.textContent === 'Cancel').click());
      await page.waitForFunction((at) => document.querySelector(`#${at} .lab .problem`)?.hidden === false,
                                 {}, first.name);
      const said = await lab.said(first.name, page);
      check('the fetch cancelled: said', said.problem,
            'Fetching the compiler was cancelled. Build to fetch it again.');
      check('the fetch cancelled: its progress gone', await page.$eval(`#${first.name} .lab-loading`, (p) => p.hidden), true);
      holds('the fetch cancelled: the page goes on (its Build control usable)',
            await page.$eval(`#${first.name} .lab-controls button`, (b) => !b.disabled));
    } finally {
      served.hold = false;
      await context.close();
    }
  }],
  ['the lab where the site has none, or a link to an edit cannot be read', async (t) => {
    const { check, holds, page, built } = t;
    const lab = labTools(t);
    // A site built without the lab (or the copy of this one made as such).
    const why = lab.included() ? 'npm could not install the editor and the compiler from the npm ' +
      'registry (npm ci exited with status 1)' : built.lab.why;
    await t.visit(lab.included() ? `${t.address}labless/` : t.address, async (other) => {
      const absent = await other.$eval('#lab-absent', (p) => (p.hidden ? '' : p.textContent));
      check('a site without the lab says so, and why', absent,
            'The lab, which edits a program\'s source, compiles it with Clang and runs it on this page, ' +
            `is not included in this build: ${why}. A build that can reach the npm registry makes it ` +
            '(cmake --workflow --preset web), with its own tarball to unpack beside the site\'s.');
      check('a site without the lab: no Edit control', await other.$$eval('button.edit', (all) => all.length), 0);
    });
    if (!lab.included()) {
      return;
    }
    check('no word of a missing lab where it is included',
          await page.$eval('#lab-absent', (p) => p.hidden), true);
    const [first] = built.programs;
    const source = first.sources.find((file) => file.path.endsWith('.cpp'));
    const name = source.path.split('/').pop();
    for (const [fragment, why] of [
      [`lab=${first.name}&${name}=not*base64`, `${name}'s text is not base64url of UTF-8 text`],
      [`lab=${first.name}&${name}=${base64url('x').slice(0, 1)}`, `${name}'s text is not base64url of UTF-8 text`],
      [`lab=${first.name}&nosuch.cpp=${base64url('int main() {}')}`, `${first.name} has no source file named nosuch.cpp`],
    ]) {
      await t.visit(`${t.address}#${fragment}`, async (other) => {
        await other.waitForFunction((at) => document.querySelector(`#${at} .lab .problem`)?.hidden === false,
                                    {}, first.name);
        const said = await lab.said(first.name, other);
        check(`a malformed link (#${fragment}): said`, said.problem,
              `The link's edit could not be read (${why}), so nothing was changed.`);
        check(`a malformed link (#${fragment}): the source as it was`,
              await lab.text(first.name, source.path, other), source.text);
      });
    }
  }],
];
