// The page: loads each program's .wasm (fetch.js), runs it in a Worker
// (runner.js, worker.js) on its example or on what is typed, and shows
// every byte it wrote, its exit status and whether it wrote the expected
// output (output.js); then runs its traced build on the same input, and
// shows beside its source how many times each line ran, and the picture
// its folder draws of what it did (<folder>/picture.js, which programs.json
// names); and its manual. Each program loads and fails on its own: what
// went wrong is said in its own section.
import { Problem, compiled } from './fetch.js';
import { counted } from './dom.js';
import { command, show, utf8Length, visible } from './output.js';
import { runner } from './runner.js';
import { ranSaid, sourceTable } from './source-view.js';
import { countsOf } from './trace-run.js';

// The most input the address holds, in bytes, and the longest a run may
// take before it is stopped, in seconds (a test may set a shorter one
// before the page loads).
const addressLimit = 1024;
const timeLimit = globalThis.exercisesTimeLimit ?? 30;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function say(text) {
  const notice = document.getElementById('notice');
  notice.textContent = text;
  notice.hidden = false;
  document.getElementById('loading').hidden = true;
}

function linked(name) {
  return new URLSearchParams(window.location.search).get(name);
}

// Each routine's contract in words and in ACSL, and the proof's result
// from the build that made this page.
function showContracts(proof, details) {
  details.hidden = false;
  details.querySelector('.proof').textContent = proof.result
    ? `Proved when this page was built: ${proof.result}. Every clause below ` +
      'holds for every array length and every int value.'
    : 'This page was built without running the proof (Frama-C, Why3, Z3 and ' +
      'CVC4 were not all installed): the contracts below are stated, not ' +
      'proved, in this build.';
  const routines = details.querySelector('.routines');
  for (const routine of proof.routines) {
    const figure = document.createElement('figure');
    figure.className = 'contract';
    const caption = document.createElement('figcaption');
    const code = document.createElement('code');
    code.textContent = routine.declaration;
    caption.append(code);
    const words = document.createElement('p');
    words.textContent = routine.words;
    const acsl = document.createElement('pre');
    acsl.textContent = routine.acsl;
    figure.append(caption, words, acsl);
    routines.append(figure);
  }
  details.querySelector('.definitions pre').textContent = proof.definitions;
}

// The program's sources, with room for how many times each line ran.
function showSources(program, section) {
  const source = section.querySelector('.source');
  source.replaceChildren(source.querySelector('summary'));
  if (program.trace) {
    const said = document.createElement('p');
    said.className = 'ran-said';
    said.textContent = ranSaid;
    source.append(said);
  }
  const tables = program.sources.map((file) => {
    const table = sourceTable(file, program.trace
      ? `${file.path}, with how many times each line ran in the last run`
      : file.path);
    source.append(table.table);
    return table;
  });
  source.counts = (counts) => tables.forEach((table) => table.setCounts(counts));
}

function setUp(program, section) {
  section.id = program.name;
  const heading = section.querySelector('h2');
  heading.id = `${program.name}-name`;
  heading.textContent = program.name;
  section.setAttribute('aria-labelledby', heading.id);
  section.querySelector('.what').textContent = program.what;
  section.querySelector('.manual pre').textContent =
    program.manual ?? 'The manual could not be set when this page was built (no groff).';
  showSources(program, section);
  if (program.proof) {
    showContracts(program.proof, section.querySelector('.contracts'));
  }
  const expected = section.querySelector('.expected');
  if (program.reads) {
    expected.querySelector('figcaption').textContent =
      `expected for the example input, ${visible(program.input)}`;
  }
  show(expected.querySelector('pre'), encoder.encode(program.expected));
  const item = document.createElement('li');
  const link = document.createElement('a');
  link.href = `#${program.name}`;
  link.textContent = program.name;
  item.append(link);
  document.getElementById('contents').append(item);
}

function fail(section, what, text) {
  const problem = section.querySelector('.problem');
  problem.textContent = `${what}: ${text}`;
  problem.hidden = false;
}


// What the box would send, said beside it, and the same run as a shell
// command.
function describer(program, section, box) {
  return () => {
    const input = program.reads ? box.value : null;
    section.querySelector('.command code').textContent = command(program.name, input);
    if (program.reads) {
      const size = utf8Length(box.value);
      section.querySelector('.sends').textContent = size > 200
        ? `It sends ${counted(size, 'byte')}.`
        : `It sends ${counted(size, 'byte')}: ${visible(box.value)}`;
    }
  };
}

// The program's traced run, and its picture, from the module its folder
// gives, drawn with what the page has of it (none where it has none, or
// the module cannot load: then said in the picture's place).
async function pictureOf(program, section, requests) {
  // The traced build, fetched once the program has loaded (the lab gives
  // its own, compiled).
  const tracer = program.trace?.module ? Promise.resolve(program.trace.module)
    : program.trace ? compiled(program.trace) : null;
  tracer?.catch(() => {});
  const traced = async (message) => {
    if (!tracer) {
      return { error: 'this page was built without its traced build' };
    }
    try {
      return await requests(message.numbers ? 'sort' : message.window ? 'window' : 'trace',
                            { ...message, module: await tracer, trace: true, name: program.name });
    } catch (error) {
      return { error: error instanceof Problem ? error.message : String(error) };
    }
  };
  const explain = program.explainer
    ? (async () => {
      const explainer = await compiled(program.explainer);
      return () => requests('explain', { module: explainer, explain: true, name: program.name });
    })() : null;
  const container = section.querySelector('.picture');
  container.replaceChildren();
  for (const key of Object.keys(container.dataset)) {
    delete container.dataset[key];
  }
  let module;
  try {
    module = program.picture ? await import(`../${program.picture}`) : null;
  } catch (error) {
    const problem = document.createElement('p');
    problem.className = 'problem';
    problem.setAttribute('role', 'alert');
    problem.textContent = `${program.name}'s picture (${program.picture}) could not be loaded: ` +
      `${error.message}`;
    container.append(problem);
  }
  const picture = module?.picture({ container, program, traced, explain }) ?? null;
  return { traced, picture };
}

// A run that did not finish: said, and nothing shown as its output.
function unfinished(program, section, answer) {
  show(section.querySelector('.stdout pre'), new Uint8Array());
  show(section.querySelector('.stderr pre'), new Uint8Array());
  section.querySelector('.stdout .bytes').textContent = '';
  section.querySelector('.stderr .bytes').textContent = '';
  section.querySelector('.status').textContent = '';
  const why = answer.timeout
    ? `it ran for more than ${timeLimit} seconds and was stopped`
    : answer.error;
  fail(section, `${program.name} did not finish`, why);
  section.querySelector('.summary').textContent = `${program.name} did not finish: ${why}.`;
}

// A run that finished: its bytes, its status, and whether it wrote what
// was expected, where the input is the example's.
function finished(program, section, answer, input) {
  const status = section.querySelector('.status');
  const verdict = section.querySelector('.verdict');
  show(section.querySelector('.stdout pre'), answer.out);
  show(section.querySelector('.stderr pre'), answer.err);
  section.querySelector('.stdout .bytes').textContent = `(${counted(answer.out.length, 'byte')})`;
  section.querySelector('.stderr .bytes').textContent = `(${counted(answer.err.length, 'byte')})`;
  status.textContent = answer.trapped === undefined
    ? String(answer.status) : `none: the program stopped (${answer.trapped})`;
  if (!program.reads || input === program.input) {
    const same = decoder.decode(answer.out) === program.expected;
    verdict.textContent = program.learner
      ? `${same ? '✓ Your build\'s output matches' : '✗ Your build\'s output differs from'} the expected output.`
      : same ? '✓ Its output matches the expected output.'
        : '✗ Its output differs from the expected output: this is not the program ' +
          'the page was built with, or it is broken.';
    verdict.classList.add(same ? 'same' : 'differs');
    section.dataset.match = String(same);
  } else {
    verdict.textContent = 'This input is not the example\'s, so there is no expected ' +
      'output to compare with.';
  }
  section.querySelector('.summary').textContent = `${program.learner ? 'Your build of ' : ''}` +
    `${program.name} ran: exit status ${status.textContent}, ` +
    `${counted(answer.out.length, 'byte')} on standard output, ` +
    `${counted(answer.err.length, 'byte')} on standard error. ${verdict.textContent}`;
}

// Runs the program on what the box holds, shows it, then its traced run.
async function update(program, section, { runs, box, drawn }) {
  const input = program.reads ? box.value : '';
  const bytes = encoder.encode(input);
  section.classList.add('busy');
  section.dataset.state = 'running';
  section.querySelector('.summary').textContent = `Running ${program.name}…`;
  const answer = await runs({ name: program.name, input: bytes });
  if (answer.replaced) {
    return;
  }
  section.classList.remove('busy', 'stale');
  section.querySelector('.problem').hidden = true;
  const verdict = section.querySelector('.verdict');
  verdict.className = 'verdict';
  verdict.textContent = '';
  delete section.dataset.match;
  if (answer.timeout || answer.error) {
    unfinished(program, section, answer);
  } else {
    finished(program, section, answer, input);
    section.dataset.state = 'tracing';
    const tracedAnswer = drawn ? await drawn.traced({ input: bytes }) : null;
    if (tracedAnswer?.trace) {
      section.querySelector('.source').counts(countsOf(tracedAnswer, program.trace.map));
    }
    if (tracedAnswer && !tracedAnswer.replaced) {
      drawn.picture?.update?.(answer, tracedAnswer, program.trace?.map);
    }
  }
  section.dataset.state = 'done';
  section.dataset.runs = String(Number(section.dataset.runs ?? 0) + 1);
  return answer;
}

// The box's examples, one button each, from the manual.
function examplesOf(program, section, { box, describe, form }) {
  const examples = section.querySelector('.examples');
  if (program.examples.length > 0) {
    examples.append('The manual\'s examples: ');
  }
  for (const example of program.examples) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = visible(example);
    button.setAttribute('aria-label', `Run with the input ${visible(example)}`);
    button.addEventListener('click', () => {
      box.value = example;
      describe();
      form.requestSubmit();
    });
    examples.append(button);
  }
}

// The box of a program that reads: typed into, its examples, Run, and
// the address that names what it ran.
function inputBox(program, section, { box, describe, run }) {
  const form = section.querySelector('form');
  form.hidden = false;
  // What the box would send, said once typing pauses for a frame.
  let pending = false;
  box.addEventListener('input', () => {
    if (!pending) {
      pending = true;
      requestAnimationFrame(() => {
        pending = false;
        describe();
      });
    }
    section.classList.add('stale');
    section.querySelector('.summary').textContent =
      'The input has changed: the output below is from the one before. Run to update it.';
  });
  box.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      form.requestSubmit();
    }
  });
  examplesOf(program, section, { box, describe, form });
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const address = new URL(window.location.href);
    const size = utf8Length(box.value);
    const note = section.querySelector('.address');
    if (size <= addressLimit) {
      address.searchParams.set(program.name, box.value);
      note.hidden = true;
    } else {
      address.searchParams.delete(program.name);
      note.textContent = `The address holds an input of up to ${addressLimit} bytes; ` +
        `this one is ${size} bytes, so the address does not name it.`;
      note.hidden = false;
    }
    window.history.replaceState(null, '', address);
    run();
  });
}

// Loads `program` into its section and runs its example; returns when it
// has, or has said why it could not.
async function start(program, section, site) {
  const box = section.querySelector('form textarea');
  const summary = section.querySelector('.summary');
  const describe = describer(program, section, box);
  box.value = program.reads ? linked(program.name) ?? program.input : '';
  describe();
  let module;
  try {
    summary.textContent = `Loading ${program.name}…`;
    module = await compiled(program.wasm);
  } catch (error) {
    summary.textContent = `${program.name} could not be loaded.`;
    fail(section, `${program.name} cannot run here`,
         error instanceof Problem ? error.message : String(error));
    // It never ran: no output or status to show, only what it would write.
    for (const never of section.querySelectorAll('.stdout, .stderr, .exit')) {
      never.hidden = true;
    }
    section.dataset.state = 'failed';
    return;
  }
  const requests = runner(timeLimit);
  // The build the section shows: the project's, or the lab's.
  let built = { program, module };
  let drawn = await pictureOf(program, section, requests);
  const runs = (message) => requests('run', { ...message, module: built.module });
  const run = () => update(built.program, section, { runs, box, drawn });
  if (program.reads) {
    inputBox(program, section, { box, describe, run });
  }
  await run();
  if (site.lab.included) {
    labControl(program, section, { requests, compilerVersion: site.lab.compiler }, async (learner) => {
      built = learner
        ? { program: { ...program, sources: learner.sources, trace: learner.trace, learner: true },
            module: learner.module }
        : { program, module };
      showSources(built.program, section);
      drawn = await pictureOf(built.program, section, requests);
      return run();
    });
  }
}

// The lab's Edit control (web/lab.js, loaded on the first click), opened
// at once where the address holds an edit of this program.
function labControl(program, section, { requests, compilerVersion }, use) {
  const place = section.querySelector('.lab');
  const open = document.createElement('button');
  open.type = 'button';
  open.className = 'edit';
  open.textContent = `Edit ${program.name}`;
  open.setAttribute('aria-label', `Edit ${program.name}'s source, build it and run it on this page`);
  open.addEventListener('click', async () => {
    open.disabled = true;
    try {
      const { openLab } = await import('./lab.js');
      await openLab({ program, section, requests, use, compilerVersion });
    } catch (error) {
      open.disabled = false;
      fail(section, 'The lab could not be opened', error.message);
    }
  });
  place.append(open);
  if (new URLSearchParams(window.location.hash.slice(1)).get('lab') === program.name) {
    open.click();
  }
}

async function main() {
  // notice.js says so where this never starts.
  window.exercisesStarted = true;
  // Opened as a file: notice.js has said what to do.
  if (window.location.protocol === 'file:') {
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof Worker !== 'function') {
    say('This browser cannot run WebAssembly in a Worker (it is missing or ' +
        'turned off), and the programs are WebAssembly: try another browser, ' +
        'or run them from a terminal.');
    return;
  }
  let site;
  try {
    const response = await fetch('programs.json');
    if (!response.ok) {
      throw new Error(`the server answered HTTP ${response.status}`);
    }
    site = await response.json();
  } catch (error) {
    say(`The list of programs (programs.json) could not be loaded: ${error.message}.`);
    return;
  }
  // A snapshot's long version breaks only after a "+" or a ".", never
  // inside one of its parts.
  document.getElementById('version').replaceChildren(...site.version.split(/(?<=[+.])/)
    .flatMap((part, i) => (i === 0 ? [part] : [document.createElement('wbr'), part])));
  document.getElementById('tarball').textContent = site.tarball;
  if (!site.lab.included) {
    const absent = document.getElementById('lab-absent');
    absent.textContent = 'The lab, which edits a program\'s source, compiles it with Clang ' +
      `and runs it on this page, is not included in this build: ${site.lab.why}. A build ` +
      'that can reach the npm registry makes it (cmake --workflow --preset web), with ' +
      'its own tarball to unpack beside the site\'s.';
    absent.hidden = false;
  }
  const licenses = document.getElementById('licenses');
  site.licenses.forEach((file, i) => {
    const link = document.createElement('a');
    link.href = file;
    link.textContent = file.replace('licenses/', '').replace(/\.txt$/, '');
    licenses.append(i === 0 ? '' : ', ', link);
  });

  const template = document.getElementById('program');
  const sections = site.programs.map((program) => {
    const section = template.content.firstElementChild.cloneNode(true);
    setUp(program, section);
    document.getElementById('programs').append(section);
    return section;
  });
  document.getElementById('loading').hidden = true;
  await Promise.all(site.programs.map((program, i) => start(program, sections[i], site)
    .catch((error) => fail(sections[i], `${program.name} failed`, String(error)))));
  document.body.dataset.ready = 'true';
}

main();
