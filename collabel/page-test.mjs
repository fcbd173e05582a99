// collabel's checks of the page: the browser test's scenarios, run in
// Chromium and Firefox ESR on the site as it unpacks (web/browser-test.mjs
// gives each its `t`), the trace test's checks of its traced build
// (web/trace-test.mjs), and the WASI test's (web/wasi-test.mjs).
import { spawnSync } from 'node:child_process';
import { base64url } from '../web/lab-scenarios.mjs';

// collabel's box, typed into as a person would (or pasted), then Run:
// typed() returns the count of runs before, which ranAgain() waits past.
function box(page) {
  const area = '#collabel textarea';
  const typed = async (input, how = 'type') => {
    const runs = await page.$eval('#collabel', (section) => section.dataset.runs);
    await page.$eval(area, (node) => { node.value = ''; });
    if (how === 'type') {
      await page.type(area, input);
    } else {
      await page.$eval(area, (node, value) => {
        node.value = value;
        node.dispatchEvent(new Event('input'));
      }, input);
    }
    await page.click('#collabel button.run');
    return runs;
  };
  const ranAgain = (runs) => page.waitForFunction(
    (before) => document.getElementById('collabel').dataset.runs !== before, {}, runs);
  return { typed, ranAgain };
}

export const scenarios = [
  ['the bytes that cannot be seen, marked', async (t) => {
    const { check, marks } = t;
    check('collabel: no newline at the end, marked', await marks('#collabel .stdout pre'),
          '" (no newline at end)"');
  }],
  ['collabel, typed into', async (t) => {
    const { page, check, holds, text, shown, compare, expected, builtProgram } = t;
    const { typed, ranAgain } = box(page);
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
      .filter((step) => !/^[A-Za-z_][A-Za-z0-9_]*, line [0-9]+(, then [0-9]+(, [0-9]+)*)?: /.test(step)));
    check('collabel: every block stepped names its function and line', unnamed.slice(0, 2).join(' | '), '');
    check('collabel, 16384: the run begins in main', await text('#collabel ol.steps li'),
          'main, line 11, then 12: int main() {');
    // The code after a call returns is its caller's: after binaryio, main
    // goes on at line 15; and no step says what the step before it said.
    const said = await page.$$eval('#collabel ol.steps li', (items) => items.map((li) => li.textContent));
    check('collabel, 16384: after binaryio returns, main goes on at line 15', said[2],
          'main, line 15, then 16, 17: std::setvbuf(stdin, nullptr, _IONBF, 0);');
    check('collabel, 16384: no step repeats the one before it',
          said.filter((step, i) => i > 0 && step === said[i - 1]).slice(0, 2).join(' | '), '');
    check('collabel, abc then 16384: the refusal gone', (await shown('collabel')).err, '');
    // The values main has compared, at each pass's line that divides the
    // remainder off: n at the loop's test and r, as the table gives them.
    const passes = [];
    await t.stepTo('#collabel .picture .stepper', 1);
    for (let pass = 0; pass < 4; pass += 1) {
      const [, note] = await t.toLine('#collabel .picture', 'n = (n - k) / 26;');
      passes.push(note || await page.$eval('#collabel .picture ol.stack li', (li) => li.textContent));
    }
    check('collabel, 16384: the values main has compared, pass by pass', passes.join(' | '),
          'main: n = 16384, r = 4 | main: n = 630, r = 6 | main: n = 24, r = 24 | ' +
          `Line ${loopLine + 5} does not run after this step.`);
    // A link to a step: the input in the address, the step in its fragment.
    const [stepShown] = await t.stepTo('#collabel .picture .stepper', 20).then(() => page.$$eval(
      '#collabel .picture .stepper .step', (all) => all.map((p) => p.textContent)));
    const href = await t.linkTo('#collabel .picture');
    check('collabel: the link opened, at its step of its input', await t.visit(href, async (other) => {
      await other.waitForFunction(() => document.querySelector('#collabel .picture .position')?.textContent.startsWith('step 20 '));
      return other.$eval('#collabel', (section) => [section.querySelector('textarea').value,
                                                      section.querySelector('.picture .stepper .step').textContent]);
    }).then((shown) => shown.join(' | ')), `16384 | ${stepShown}`);
    const count = (await t.text('#collabel .picture .stepper .position')).split(' of ')[1];
    check('collabel: a link to a step past the last, said', await t.visit(`${href.split('#')[0]}#collabel-lines=99999`,
      async (other) => {
        await other.waitForSelector('#collabel .picture .stepper .position:not(:empty)');
        return other.$eval('#collabel .picture .stepper', (box) =>
          `${box.querySelector('.position').textContent} | ${box.querySelector(':scope > p.note').textContent}`);
      }), `step 1 of ${count} | The address names step 99,999, but there are ${count}.`);
    await (await page.$('#collabel .picture')).screenshot({ path: t.shot('collabel.png') });
  }],
  ["collabel: the manual's examples and the shell command", async (t) => {
    const { page, check, holds, text, builtProgram } = t;
    const { typed, ranAgain } = box(page);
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
  }],
  ['a megabyte of input', async (t) => {
    const { page, check, holds, text, shown, compare, expected } = t;
    const { typed, ranAgain } = box(page);
    // A megabyte (three) of 9s, pasted: refused, the address short, and the
    // page answers while the Worker runs it.
    const big = '9'.repeat(3 << 20);
    const runs = await typed(big, 'paste');
    // The page answers while it runs: its own script, run on the page,
    // sees the run still going (a page busy with the run would not run it
    // until the run was over).
    const during = await page.waitForFunction(() => {
      const other = document.querySelector('section:not(#collabel) input[type="text"]');
      if (other) {
        other.dispatchEvent(new Event('input'));
      }
      return document.getElementById('collabel').dataset.state === 'running';
    });
    check('the page answers while a megabyte runs', await during.jsonValue(), true);
    await ranAgain(runs);
    compare('collabel, 3 MiB of 9s', await shown('collabel'), expected('collabel', big));
    holds('the address under 8 KiB', page.url().length < 8192);
    holds('the page says why the address drops the input',
          (await text('#collabel .address')).includes('does not name it'));
    const reload = await page.reload();
    check('reload: HTTP 200', reload.status(), 200);
    await page.waitForSelector('body[data-ready="true"]');
  }],
  ['collabel: a link to an edit, its letters shifted by one, built and run without typing', async (t) => {
    const { check, holds, lab, builtProgram } = t;
    if (!lab.included()) {
      return;
    }
    const main = builtProgram('collabel').sources.find((file) => file.path === 'collabel/main.cpp').text;
    const letter = 'std::putchar(ch(letters[i]));';
    holds('collabel: main.cpp writes each letter with ch()', main.includes(letter));
    const shifted = main.replace(letter, 'std::putchar(ch(letters[i]) + 1);');
    await t.visit(`${t.address}#lab=collabel&main.cpp=${base64url(shifted)}`, async (other) => {
      await lab.settled('collabel', ['checked', 'failed'], other);
      const said = await lab.said('collabel', other);
      check('collabel, letters shifted, from a link: built and run', said.state, 'checked');
      check('collabel, letters shifted, from a link: the edit in the editor',
            await lab.text('collabel', 'collabel/main.cpp', other), shifted);
      check('collabel, letters shifted, from a link: said to differ from the expected output', said.verdict,
            '✗ Your build\'s output differs from the expected output.');
      holds(`collabel, letters shifted: its output (${said.out}) beside the expected (${said.expected})`,
            said.out !== said.expected && said.out.length === said.expected.length);
      check('collabel, letters shifted: its check failed, naming the first label wrong', said.check,
            '✗ The check of the exercise failed: for 1 it wrote "B", the label of 2');
      await lab.press('collabel', 'Reset', ['back'], other);
    });
  }],
];

// A problem on show: an input that is no number, refused.
export async function showProblem({ page }) {
  const { typed, ranAgain } = box(page);
  await ranAgain(await typed('abc'));
}

// The inputs its traced build is run on beside the program.
export const traceInputs = ['16384', '703\n', 'abc', '', '-5', '2147483648'];

// Its traced build: the loop's test, as the program ran it on 16384.
export function trace({ check, traceOf, replay }) {
  const label = traceOf('collabel', '16384');
  const tests = [];
  replay(label.trace, label.map, (e) => {
    if (e.kind === 'compare' && e.op === '>' && e.line?.startsWith('collabel/main.cpp:')) {
      tests.push(e.a);
    }
  });
  check('collabel, 16384: the values at the loop\'s test', tests, [16384, 630, 24, 0]);
}

// What it leaves unread, under the page's WASI: Node.js's WASI reads a
// file, so the rest of a file given as standard input is what it left.
export function wasi({ check, run, module }) {
  const ours = run(module, { name: 'collabel', input: Buffer.from('  27 rest\n') });
  check('collabel on "  27 rest\\n": the input left unread', ours.unread, Buffer.from(' rest\n'));
}
