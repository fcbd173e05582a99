// sortdemo's lab in the browser test (page-test.mjs runs these): an edit
// that breaks the sort, built, run and failing its check; a missing
// semicolon said as Clang says it and marked; Reset, and the unchanged
// source built in the page traced as the project's build is; a link that
// holds an edit; edits kept across a reload that fetches the compiler no
// more; a fetch cancelled.
import { base64url } from '../web/lab-scenarios.mjs';

const sortFile = 'sortdemo/sort.cpp';
const sound = 'quicksort(arr, pos + 1, hi);';
const broken = 'quicksort(arr, pos + 2, hi);';

// What the page shows of sortdemo's traced run: every step's words, and
// every line's count.
const traced = async (page) => {
  await page.waitForSelector('#sortdemo .picture[data-steps]');
  return page.$eval('#sortdemo', (section) => ({
    steps: [...section.querySelectorAll('.picture ol.steps li')].map((li) => li.textContent),
    counts: [...section.querySelectorAll('.source tr')].map((row) => row.cells[1]?.textContent ?? ''),
  }));
};

export const scenarios = [
  ["sortdemo's lab: a broken sort, a missing semicolon, Reset", async (t) => {
    const { page, check, holds, lab, served, requests, builtProgram } = t;
    if (!lab.included()) {
      return;
    }
    const program = builtProgram('sortdemo');
    const source = program.sources.find((file) => file.path === sortFile).text;
    const line = source.split('\n').findIndex((text) => text.trim() === sound) + 1;
    check('every page loaded so far fetched no byte of the compiler', served.sent, 0);
    check('no request for the lab before an editor is opened',
          requests.filter((url) => url.includes('/lab/')).join(' '), '');
    await t.open(t.address);
    const project = await traced(page);
    let said = await lab.open('sortdemo');
    const total = /^The compiler: (\S+) MB of \1 MB fetched$/.exec(said.fetched ?? '');
    holds(`sortdemo: the compiler's progress said in bytes (${said.fetched})`, total !== null);
    holds('sortdemo: the compiler fetched once an editor is opened', served.sent > 1e6);
    check('sortdemo: the editor holds the project\'s sort.cpp', await lab.text('sortdemo', sortFile), source);

    holds('sortdemo: pos + 1 typed over as pos + 2', await lab.type('sortdemo', sortFile, 'pos + 1, hi', 'pos + 2, hi'));
    said = await lab.press('sortdemo', 'Build and run', ['checked', 'failed']);
    check('sortdemo, pos + 2: built, run and checked', said.state, 'checked');
    holds(`sortdemo, pos + 2: the check failed, naming a list and what it made of it (${said.check})`,
          /^✗ The check of the exercise failed: quicksort left it unsorted: given [-\d ]+, it made [-\d ]+$/.test(said.check));
    check('sortdemo, pos + 2: its output said to differ', said.verdict,
          '✗ Your build\'s output differs from the expected output.');
    holds(`sortdemo, pos + 2: its output (${said.out}) beside the expected (${said.expected})`,
          said.out !== '' && said.out !== said.expected && said.expected.startsWith('1 2 5 6'));
    holds('sortdemo, pos + 2: the edited line counted beside the source',
          (await t.ran('sortdemo', broken)).some((count) => /^\d/.test(count)));
    holds('sortdemo, pos + 2: its traced run its own, not the page\'s',
          (await traced(page)).steps.join('\n') !== project.steps.join('\n'));

    await lab.type('sortdemo', sortFile, 'pos + 2, hi);', 'pos + 1, hi)');
    said = await lab.press('sortdemo', 'Build and run', ['checked', 'failed']);
    check('sortdemo, a missing semicolon: Clang stopped', said.state, 'failed');
    holds(`sortdemo, a missing semicolon: Clang's message at ${sortFile}:${line} (${said.diagnostics[0]})`,
          said.diagnostics.some((d) => d.startsWith(`${sortFile}:${line}:`) && d.includes('error: expected \';\'')));
    check('sortdemo, a missing semicolon: its line marked', said.marked[sortFile], String(line));
    holds('sortdemo, a missing semicolon: an error marker beside it', said.errorMarks > 0);
    await page.$eval('#sortdemo .lab-diagnostics li.error button', (b) => b.click());
    check('sortdemo, a missing semicolon: the message clicked puts the cursor on its line',
          await lab.cursorLine('sortdemo', sortFile), line);

    said = await lab.press('sortdemo', 'Reset', ['back']);
    check('sortdemo, Reset: the project\'s sort.cpp back', await lab.text('sortdemo', sortFile), source);
    check('sortdemo, Reset: the marks gone', said.marked[sortFile], '');
    check('sortdemo, Reset: the project\'s build shown', said.verdict, '✓ Its output matches the expected output.');
    said = await lab.press('sortdemo', 'Build and run', ['checked', 'failed']);
    check('sortdemo, the project\'s source built in the page: its output matches', said.verdict,
          '✓ Your build\'s output matches the expected output.');
    holds(`sortdemo, the project's source built in the page: its check held (${said.check})`,
          said.check.startsWith('✓ The check of the exercise held: quicksort sorted all 5317 lists'));
    const mine = await traced(page);
    // Where they differ, the first step or line that does.
    const first = (a, b) => {
      const k = a.findIndex((x, i) => x !== b[i]);
      return k < 0 && a.length === b.length ? 'none' : `${k < 0 ? a.length : k}: ${a[k]} | ${b[k]}`;
    };
    check(`sortdemo, the project's source built in the page: its traced run, step for step, the page's ` +
          `(${mine.steps.length} steps)`, first(mine.steps, project.steps), 'none');
    check('sortdemo, the project\'s source built in the page: each line\'s count, the page\'s',
          first(mine.counts, project.counts), 'none');
    await (await page.$('#sortdemo .lab')).screenshot({ path: t.shot('lab-sortdemo.png') });
  }],
  ['sortdemo: a link to an edit, built, run and checked without typing', async (t) => {
    const { check, holds, lab, builtProgram } = t;
    if (!lab.included()) {
      return;
    }
    const source = builtProgram('sortdemo').sources.find((file) => file.path === sortFile).text;
    await t.visit(`${t.address}#lab=sortdemo&sort.cpp=${base64url(source.replace(sound, broken))}`, async (other) => {
      await lab.settled('sortdemo', ['checked', 'failed'], other);
      const said = await lab.said('sortdemo', other);
      check('sortdemo, from a link: the edit in the editor', await lab.text('sortdemo', sortFile, other),
            source.replace(sound, broken));
      holds(`sortdemo, from a link: its check failed, naming a list (${said.check})`,
            /^✗ The check of the exercise failed: quicksort left it unsorted: given /.test(said.check));
      // Copy link gives the same address back.
      const copied = await lab.press('sortdemo', 'Copy link', ['checked'], other);
      holds('sortdemo, Copy link: the link holds the edit',
            copied.link.endsWith(`#lab=sortdemo&sort.cpp=${base64url(source.replace(sound, broken))}`));
      await lab.press('sortdemo', 'Reset', ['back'], other);
    });
  }],
  ['sortdemo: an edit kept across a reload, which fetches the compiler no more', async (t) => {
    const { check, holds, lab, served, builtProgram } = t;
    if (!lab.included()) {
      return;
    }
    const source = builtProgram('sortdemo').sources.find((file) => file.path === sortFile).text;
    await t.visit(t.address, async (other) => {
      await lab.open('sortdemo', other);
      holds('sortdemo: a comment typed', await lab.type('sortdemo', sortFile, 'pos + 1, hi);', 'pos + 1, hi); // mine', other));
    });
    const before = served.compiler;
    await t.visit(t.address, async (other) => {
      await lab.open('sortdemo', other);
      check('sortdemo: the edit kept across a reload', await lab.text('sortdemo', sortFile, other),
            source.replace(sound, `${sound} // mine`));
      check('sortdemo: a reload fetches no byte of the compiler again', served.compiler - before, 0);
      await lab.press('sortdemo', 'Reset', ['back'], other);
    });
  }],
];
