// The page: loads each program's .wasm (checked against the SHA-256 that
// programs.json gives), runs it in a Worker (worker.js) on its example or
// on what is typed, and shows every byte it wrote, its exit status and
// whether it wrote the expected output; then runs its traced build on the
// same input, and shows beside its source how many times each line ran,
// and a picture of what it did, stepped through (pictures.js); and its
// manual. Each program loads and fails on its own: what went wrong is
// said in its own section.
import { countsOf, pictures, sourceTable } from './pictures.js';

// The most input the address holds, in bytes, and the longest a run may
// take before it is stopped, in seconds (a test may set a shorter one
// before the page loads).
const addressLimit = 1024;
const timeLimit = globalThis.exercisesTimeLimit ?? 30;
// The longest a file may take to arrive, in seconds.
const fetchLimit = globalThis.exercisesFetchLimit ?? 60;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function say(text) {
  const notice = document.getElementById('notice');
  notice.textContent = text;
  notice.hidden = false;
  document.getElementById('loading').hidden = true;
}

// A failure to say in words, where it happened.
class Problem extends Error {}

// Fetches `file` ({ file, integrity }) and compiles it: by streaming where
// the server says application/wasm, from its bytes where not.
async function compiled(file) {
  const late = new AbortController();
  const timer = setTimeout(() => late.abort(), fetchLimit * 1000);
  try {
    return await fetchAndCompile(file, late.signal);
  } catch (error) {
    if (late.signal.aborted) {
      throw new Problem(`${file.file} did not arrive within ${fetchLimit} seconds: the ` +
                        'server is slow or not answering. Reload to try again.');
    }
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

async function fetchAndCompile(file, signal) {
  let response;
  try {
    response = await fetch(file.file, { integrity: file.integrity, signal });
  } catch (error) {
    if (signal.aborted) {
      throw error;
    }
    // A fetch whose bytes differ from the SHA-256 fails like one whose
    // connection dropped: a second fetch, checked here, tells them apart,
    // and where it arrives whole it is used.
    return compile(file, await refetched(file, error, signal));
  }
  if (!response.ok) {
    throw new Problem(`${file.file} could not be fetched: the server answered ` +
                      `HTTP ${response.status}.`);
  }
  // Where streaming fails (a type other than application/wasm, a body cut
  // off, bytes that are no module), the bytes themselves say which.
  const copy = response.clone();
  try {
    return await WebAssembly.compileStreaming(response);
  } catch {
    // Told apart below.
  }
  let bytes;
  try {
    bytes = await copy.arrayBuffer();
  } catch (error) {
    throw dropped(file, error);
  }
  return compile(file, bytes);
}

function dropped(file, error) {
  return new Problem(`${file.file} could not be fetched: the connection failed before ` +
                     `all of it arrived (${error.message}). Reload to try again.`);
}

async function compile(file, bytes) {
  try {
    return await WebAssembly.compile(bytes);
  } catch (error) {
    throw new Problem(`${file.file} is not a WebAssembly module this browser can ` +
                      `compile: ${error.message}`);
  }
}

// The bytes of `file` fetched again, after a fetch checked against its
// SHA-256 failed with `first`: checked here, or the failure said.
async function refetched(file, first, signal) {
  let plain;
  try {
    plain = await fetch(file.file, { cache: 'no-store', signal });
  } catch {
    throw new Problem(`${file.file} could not be fetched: the server did not ` +
                      `answer (${first.message}).`);
  }
  if (!plain.ok) {
    throw new Problem(`${file.file} could not be fetched: the server answered ` +
                      `HTTP ${plain.status} ${plain.statusText}.`.replace(/ \.$/, '.'));
  }
  let bytes;
  try {
    bytes = await plain.arrayBuffer();
  } catch (error) {
    throw dropped(file, error);
  }
  if (!globalThis.crypto?.subtle) {
    throw new Problem(`${file.file} could not be fetched whole with its SHA-256 checked ` +
                      `(${first.message}), and this browser cannot check it here.`);
  }
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  if (`sha256-${btoa(String.fromCharCode(...digest))}` !== file.integrity) {
    throw new Problem(`${file.file} is not the program this page was built with: ` +
                      'its SHA-256 differs from the one the page expects, so it is not run.');
  }
  return bytes;
}

// Runs one program's requests (its own runs, its traced build's and its
// explainer's, each message naming its module) in one Worker, one at a
// time, in order: a request made while one runs waits, and replaces any
// of the same kind that was already waiting (that one is answered
// { replaced: true }). A run that takes longer than timeLimit is stopped:
// { timeout: true }.
function runner() {
  let worker = null;
  let current = null;
  const waiting = [];

  function begin(job) {
    current = job;
    worker ??= new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
    const busy = worker;
    const finish = (answer) => {
      clearTimeout(timer);
      busy.onmessage = null;
      busy.onerror = null;
      current = null;
      job.resolve(answer);
      if (waiting.length > 0) {
        begin(waiting.shift());
      }
    };
    // A run that has to be stopped takes its worker with it; the next
    // request starts a new one.
    const stop = (answer) => {
      busy.terminate();
      worker = null;
      finish(answer);
    };
    const timer = setTimeout(() => stop({ timeout: true }), timeLimit * 1000);
    busy.onmessage = ({ data }) => finish(data);
    busy.onerror = (event) => {
      event.preventDefault();
      stop({ error: `the worker that runs it failed: ${event.message ?? 'no reason given'}` });
    };
    busy.postMessage(job.message);
  }

  return (kind, message) => new Promise((resolve) => {
    const job = { kind, message, resolve };
    if (current === null) {
      begin(job);
      return;
    }
    const same = waiting.findIndex((other) => other.kind === kind);
    if (same >= 0) {
      waiting[same].resolve({ replaced: true });
      waiting[same] = job;
    } else {
      waiting.push(job);
    }
  });
}

// Shows `bytes` in `pre` as they are, marking what cannot be seen: each
// line end (⏎), blanks at the end of a line, a last line with no line end,
// and an empty output. The marks are drawn by CSS from data-mark, so the
// element's text is exactly the bytes.
function show(pre, bytes) {
  const text = decoder.decode(bytes);
  pre.replaceChildren();
  const mark = (what, label) => {
    const span = document.createElement('span');
    span.className = 'mark';
    span.dataset.mark = what;
    span.setAttribute('aria-hidden', 'true');
    span.title = label;
    pre.append(span);
  };
  if (text === '') {
    mark('(nothing written)', 'nothing written');
    return;
  }
  const lines = text.split('\n');
  lines.forEach((line, i) => {
    const trailing = /[ \t]+$/.exec(line);
    const body = trailing ? line.slice(0, trailing.index) : line;
    pre.append(body);
    if (trailing) {
      const blank = document.createElement('span');
      blank.className = 'blank';
      blank.title = 'blanks at the end of the line';
      blank.textContent = trailing[0];
      pre.append(blank);
    }
    if (i < lines.length - 1) {
      mark('⏎', 'line end');
      pre.append('\n');
    }
  });
  if (!text.endsWith('\n')) {
    mark(' (no newline at end)', 'no newline at end');
  }
}

// `text` as a visible line: each line end as ⏎.
function visible(text) {
  return text === '' ? '(nothing)' : text.replaceAll('\n', '⏎');
}

function counted(n, what) {
  return `${n} ${what}${n === 1 ? '' : 's'}`;
}

// How many bytes `text` is in UTF-8, without encoding it: typing in a box
// of megabytes stays quick.
function utf8Length(text) {
  let size = text.length;
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i);
    if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next < 0xe000) {
        i += 1;
        size += 2;  // a pair of two units: 4 bytes
        continue;
      }
    }
    size += c < 0x80 ? 0 : c < 0x800 ? 1 : 2;
  }
  return size;
}

// A shell command that gives the program `name` these input bytes, and
// prints its exit status.
function command(name, input) {
  const status = '; echo "status $?"';
  if (input === null) {
    return `${name}${status}`;
  }
  const size = utf8Length(input);
  if (size > 200) {
    return `printf … (${counted(size, 'byte')}) | ${name}${status}`;
  }
  const bytes = encoder.encode(input);
  let escaped = '';
  for (const byte of bytes) {
    const c = String.fromCharCode(byte);
    if (byte === 10) {
      escaped += '\\n';
    } else if (c === '\\') {
      escaped += '\\\\';
    } else if (c === '%') {
      escaped += '%%';
    } else if (c === "'") {
      escaped += "'\\''";
    } else if (byte < 32 || byte > 126) {
      escaped += `\\${byte.toString(8).padStart(3, '0')}`;
    } else {
      escaped += c;
    }
  }
  return `printf '${escaped}' | ${name}${status}`;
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

function setUp(program, section) {
  section.id = program.name;
  const heading = section.querySelector('h2');
  heading.id = `${program.name}-name`;
  heading.textContent = program.name;
  section.setAttribute('aria-labelledby', heading.id);
  section.querySelector('.what').textContent = program.what;
  section.querySelector('.manual pre').textContent =
    program.manual ?? 'The manual could not be set when this page was built (no groff).';
  const source = section.querySelector('.source');
  const tables = program.sources.map((file) => {
    const table = sourceTable(file, program.trace
      ? `${file.path}, with how many times each line ran in the last run`
      : file.path);
    source.append(table.table);
    return table;
  });
  source.counts = (counts) => tables.forEach((table) => table.setCounts(counts));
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

// Loads `program` into its section and runs its example; returns when it
// has, or has said why it could not.
async function start(program, section) {
  const form = section.querySelector('form');
  const box = form.querySelector('textarea');
  const summary = section.querySelector('.summary');
  const status = section.querySelector('.status');
  const describe = () => {
    const input = program.reads ? box.value : null;
    section.querySelector('.command code').textContent = command(program.name, input);
    if (program.reads) {
      const size = utf8Length(box.value);
      section.querySelector('.sends').textContent = size > 200
        ? `It sends ${counted(size, 'byte')}.`
        : `It sends ${counted(size, 'byte')}: ${visible(box.value)}`;
    }
  };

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
  const requests = runner();
  const runs = (message) => requests('run', { ...message, module });
  // The traced build, fetched once the program has loaded.
  const tracer = program.trace ? compiled(program.trace) : null;
  tracer?.catch(() => {});
  const traced = async (message) => {
    if (!tracer) {
      return { error: 'this page was built without its traced build' };
    }
    try {
      return await requests(message.numbers ? 'sort' : 'trace',
                            { ...message, module: await tracer, trace: true, name: program.name });
    } catch (error) {
      return { error: error instanceof Problem ? error.message : String(error) };
    }
  };
  const picture = pictures[program.name]?.({
    container: section.querySelector('.picture'),
    program,
    traced,
    explain: program.explainer
      ? (async () => {
        const explainer = await compiled(program.explainer);
        return () => requests('explain', { module: explainer, explain: true, name: program.name });
      })() : null,
  });

  const update = async () => {
    const input = program.reads ? box.value : '';
    const bytes = encoder.encode(input);
    section.classList.add('busy');
    section.dataset.state = 'running';
    summary.textContent = `Running ${program.name}…`;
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
    const outPre = section.querySelector('.stdout pre');
    const errPre = section.querySelector('.stderr pre');
    if (answer.timeout || answer.error) {
      show(outPre, new Uint8Array());
      show(errPre, new Uint8Array());
      section.querySelector('.stdout .bytes').textContent = '';
      section.querySelector('.stderr .bytes').textContent = '';
      status.textContent = '';
      const why = answer.timeout
        ? `it ran for more than ${timeLimit} seconds and was stopped`
        : answer.error;
      fail(section, `${program.name} did not finish`, why);
      summary.textContent = `${program.name} did not finish: ${why}.`;
    } else {
      show(outPre, answer.out);
      show(errPre, answer.err);
      section.querySelector('.stdout .bytes').textContent = `(${counted(answer.out.length, 'byte')})`;
      section.querySelector('.stderr .bytes').textContent = `(${counted(answer.err.length, 'byte')})`;
      status.textContent = answer.trapped === undefined
        ? String(answer.status) : `none: the program stopped (${answer.trapped})`;
      if (!program.reads || input === program.input) {
        const same = decoder.decode(answer.out) === program.expected;
        verdict.textContent = same ? '✓ Its output matches the expected output.'
          : '✗ Its output differs from the expected output: this is not the program ' +
            'the page was built with, or it is broken.';
        verdict.classList.add(same ? 'same' : 'differs');
        section.dataset.match = String(same);
      } else {
        verdict.textContent = 'This input is not the example\'s, so there is no expected ' +
          'output to compare with.';
      }
      summary.textContent = `${program.name} ran: exit status ${status.textContent}, ` +
        `${counted(answer.out.length, 'byte')} on standard output, ` +
        `${counted(answer.err.length, 'byte')} on standard error. ${verdict.textContent}`;
      section.dataset.state = 'tracing';
      const tracedAnswer = await traced({ input: bytes });
      if (tracedAnswer.trace) {
        section.querySelector('.source').counts(countsOf(tracedAnswer, program.trace.map));
      }
      if (!tracedAnswer.replaced) {
        picture?.update?.(answer, tracedAnswer, program.trace?.map);
      }
    }
    section.dataset.state = 'done';
    section.dataset.runs = String(Number(section.dataset.runs ?? 0) + 1);
  };

  if (program.reads) {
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
      summary.textContent = 'The input has changed: the output below is from the one before. Run to update it.';
    });
    box.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        form.requestSubmit();
      }
    });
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
      update();
    });
  }
  await update();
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
  document.getElementById('version').textContent = site.version;
  document.getElementById('tarball').textContent = site.tarball;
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
  await Promise.all(site.programs.map((program, i) => start(program, sections[i])
    .catch((error) => fail(sections[i], `${program.name} failed`, String(error)))));
  document.body.dataset.ready = 'true';
}

main();
