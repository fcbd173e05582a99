// The lab: a program's sources in an editor (CodeMirror, from the lab's
// folder through the page's import map), compiled with Clang in a Worker
// (lab-worker.js), and the learner's build shown in the program's section
// in place of the project's: its run beside the expected output, its
// traced run's pictures and line counts, and the verdict of the
// program's check (its lab_check, compiled with the learner's code).
// Loaded only when a learner opens an editor.
import { button, counted, element, number, problemBox, say } from './dom.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The compiler's Worker, one for the page, fetched on the first Edit.
let compiler = null;

function loadCompiler(version, progress) {
  if (compiler) {
    compiler.listeners.add(progress);
    return compiler.ready;
  }
  const worker = new Worker(new URL('lab-worker.js', import.meta.url), { type: 'module' });
  const listeners = new Set([progress]);
  let settle;
  const ready = new Promise((resolve, reject) => {
    settle = { resolve, reject };
  });
  worker.onmessage = ({ data }) => {
    if (data.progress) {
      listeners.forEach((listener) => listener(data.progress));
    } else if (data.loaded) {
      compiler.loaded = true;
      settle.resolve(worker);
    } else if (data.error) {
      compiler = null;
      worker.terminate();
      settle.reject(new Error(data.error));
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    compiler = null;
    worker.terminate();
    settle.reject(new Error(`the compiler's worker (lab-worker.js) failed: ${event.message || 'it did not load'}`));
  };
  worker.postMessage({ load: { version } });
  compiler = {
    ready,
    listeners,
    cancel() {
      worker.terminate();
      compiler = null;
      settle.reject(new Error('cancelled'));
    },
  };
  return ready;
}

// One build in the compiler's Worker at a time, in the order asked.
let builds = Promise.resolve();
function compile(worker, message) {
  const done = builds.then(() => new Promise((resolve) => {
    worker.onmessage = ({ data }) => {
      if (!data.progress) {
        resolve(data);
      }
    };
    worker.postMessage(message);
  }));
  builds = done;
  return done;
}

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;

// Clang's diagnostics: file, line, column, kind and message of each.
export function diagnosticsOf(log) {
  return [...log.matchAll(/^([^\s:][^:\n]*):(\d+):(\d+): (error|warning|fatal error): (.*)$/gm)]
    .map(([text, file, line, column, kind, message]) => ({
      text, file, line: Number(line), column: Number(column), kind, message,
    }));
}

// The learner's edits, kept in the browser between visits.
const storeKey = (program) => `exercises-lab:${program.name}`;
function stored(program) {
  try {
    return JSON.parse(localStorage.getItem(storeKey(program)) ?? '{}');
  } catch {
    return {};
  }
}

// base64url of UTF-8 text, and back (null where it is not).
function toBase64url(text) {
  let binary = '';
  for (const byte of encoder.encode(text)) {
    binary += String.fromCharCode(byte);
  }
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}
function fromBase64url(code) {
  if (!/^[A-Za-z0-9_-]*$/.test(code)) {
    return null;
  }
  try {
    const binary = atob(code.replaceAll('-', '+').replaceAll('_', '/'));
    return new TextDecoder('utf-8', { fatal: true })
      .decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
  } catch {
    return null;
  }
}

// The edits a #lab=<program>&<file>=<base64url>... address holds for
// `program`: { files } (path → text), { problem } where it cannot be
// read, or null where it names another program or none.
export function linkedEdits(program, hash) {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  if (params.get('lab') !== program.name) {
    return null;
  }
  const files = {};
  for (const [name, code] of params) {
    if (name === 'lab') {
      continue;
    }
    const file = program.sources.find((source) => source.path.split('/').pop() === name);
    if (!file) {
      return { problem: `${program.name} has no source file named ${name}` };
    }
    const text = fromBase64url(code);
    if (text === null) {
      return { problem: `${name}'s text is not base64url of UTF-8 text` };
    }
    files[file.path] = text;
  }
  return { files };
}

// The lab's panel in the program's section: the compiler's progress, the
// editors, the controls and what the last build said.
function panel(program, section, actions) {
  const ui = {
    status: element('p', { class: 'lab-status', role: 'status', 'aria-live': 'polite' }),
    problem: problemBox(),
    bar: element('progress', { max: '1', value: '0', 'aria-label': 'The compiler fetched' }),
    fetched: element('span', { class: 'lab-fetched' }),
    editors: element('div', { class: 'lab-editors' }),
    diagnostics: element('ul', { class: 'lab-diagnostics', 'aria-label': 'What Clang said' }),
    log: element('pre', { class: 'lab-log', tabindex: '0', hidden: '' }),
    check: element('p', { class: 'lab-check' }),
    linkNote: element('p', { class: 'lab-link', hidden: '' }),
    build: button(`Build and run your ${program.name}`, actions.build),
  };
  ui.loading = element('p', { class: 'lab-loading' }, ui.bar, ' ', ui.fetched, ' ',
                       button('Cancel', () => compiler?.cancel()));
  section.querySelector('.lab').replaceChildren(
    element('h3', {}, `Your ${program.name}: edit, build and run it`),
    ui.loading, ui.problem, ui.editors,
    element('p', { class: 'lab-controls' }, ui.build, ' ',
            button('Reset to the project\'s source', actions.reset), ' ',
            button('Copy link', actions.copy)),
    ui.linkNote, ui.status, ui.check, ui.diagnostics, ui.log);
  return ui;
}

// The schemes' colours of code: CodeMirror's own in the light scheme and
// One Dark's in the dark, with the colours of theirs that are not 4.5
// times as light (or dark) as the background given again, lighter or
// darker, by a highlighter that takes precedence.
function schemes({ oneDarkTheme, oneDarkHighlightStyle, defaultHighlightStyle, HighlightStyle,
                   syntaxHighlighting, Prec, tags: t }) {
  const over = (style, rules) => [syntaxHighlighting(style),
                                  Prec.highest(syntaxHighlighting(HighlightStyle.define(rules)))];
  return {
    light: over(defaultHighlightStyle, [
      { tag: [t.regexp, t.escape, t.special(t.string)], color: '#b83800' }]),
    dark: [oneDarkTheme, ...over(oneDarkHighlightStyle, [
      { tag: [t.meta, t.comment], color: '#a3abb9' },
      { tag: [t.name, t.deleted, t.character, t.propertyName, t.macroName], color: '#ef8f97' }])],
  };
}

// One editor a source file (headers folded), each with its text as the
// learner left it, kept as it changes; the scheme's theme follows the
// browser's.
function editorsOf(program, ui, libraries) {
  const { cm, cpp, lintGutter, Compartment } = libraries;
  const dark = window.matchMedia('(prefers-color-scheme: dark)');
  const scheme = schemes(libraries);
  const colours = () => (dark.matches ? scheme.dark : scheme.light);
  const views = new Map();
  const kept = stored(program);
  const editors = {
    views,
    texts: () => Object.fromEntries(program.sources.map((file) =>
      [file.path, views.get(file.path).view.state.doc.toString()])),
    setText(path, text) {
      const { view } = views.get(path);
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
    },
    // The files that differ from the project's, kept in the browser.
    save() {
      const texts = editors.texts();
      const changed = Object.fromEntries(program.sources
        .filter((file) => texts[file.path] !== file.text).map((file) => [file.path, texts[file.path]]));
      try {
        localStorage.setItem(storeKey(program), JSON.stringify(changed));
      } catch {
        // A browser that keeps nothing keeps no edits across reloads.
      }
      return changed;
    },
  };
  for (const file of program.sources) {
    const theme = new Compartment();
    const holder = element('div', { class: 'lab-editor', 'data-file': file.path });
    const fold = element('details', { class: 'lab-file' }, element('summary', {}, file.path), holder);
    fold.open = file.path.endsWith('.cpp');
    ui.editors.append(fold);
    const view = new cm.EditorView({
      doc: kept[file.path] ?? file.text,
      parent: holder,
      extensions: [
        cm.basicSetup, cpp(), lintGutter(), theme.of(colours()),
        cm.EditorView.contentAttributes.of({ tabindex: '0' }),
        cm.EditorView.contentAttributes.of({ 'aria-label': `${file.path}, editable` }),
        cm.EditorView.updateListener.of((update) => {
          if (update.docChanged) {
            editors.save();
          }
        }),
      ],
    });
    dark.addEventListener('change', () => view.dispatch({
      effects: theme.reconfigure(colours()),
    }));
    views.set(file.path, { view, holder, fold });
  }
  return editors;
}

// Clang's errors and warnings marked on their lines, and listed: each a
// button that puts the cursor where it points.
function mark(lab, found) {
  for (const [path, { view, holder, fold }] of lab.editors.views) {
    const mine = found.filter((d) => d.file === path);
    const doc = view.state.doc;
    view.dispatch(lab.setDiagnostics(view.state, mine.map((d) => {
      const line = doc.line(Math.min(Math.max(d.line, 1), doc.lines));
      const from = Math.min(line.from + d.column - 1, line.to);
      return { from, to: Math.max(from, line.to), severity: d.kind === 'warning' ? 'warning' : 'error',
               message: d.message };
    })));
    holder.dataset.marked = mine.map((d) => d.line).join(' ');
    fold.open ||= mine.length > 0;
  }
  lab.ui.diagnostics.replaceChildren(...found.map((d) => {
    const item = element('li', { class: d.kind === 'warning' ? 'warning' : 'error' });
    const target = lab.editors.views.get(d.file);
    item.append(target ? button(d.text, () => {
      const { view, fold } = target;
      fold.open = true;
      const line = view.state.doc.line(Math.min(Math.max(d.line, 1), view.state.doc.lines));
      view.dispatch({ selection: { anchor: Math.min(line.from + d.column - 1, line.to) },
                      scrollIntoView: true });
      view.focus();
    }) : d.text);
    return item;
  }));
}

// The check of the exercise (the program's lab_check, built with the
// learner's code) run, on what the learner's build wrote where it reads
// that, and its verdict said.
async function checked(lab, modules, answer) {
  const { program, ui } = lab;
  ui.check.className = 'lab-check';
  if (!modules.check) {
    ui.check.textContent = `${program.name} has no check of the exercise in this build.`;
    return;
  }
  const name = `${program.name}_lab_check`;
  let input = program.lab.checkReads ? answer.out ?? new Uint8Array() : new Uint8Array();
  let result = null;
  if (program.lab.checkRuns) {
    // The check names the inputs; the learner's build runs on each, and on
    // the manual's examples.
    const asked = await lab.requests('lab-check', { module: modules.check, name, input: encoder.encode('?\n') });
    const inputs = decoder.decode(asked.out ?? new Uint8Array()).split('\n').filter(Boolean)
      .map((n) => encoder.encode(`${n}\n`)).concat(program.examples.map((e) => encoder.encode(e)));
    ui.check.textContent = `Checking: running your ${program.name} on ${counted(inputs.length, 'input')}…`;
    const runs = await lab.requests('lab-runs', { module: modules.program, name: program.name, inputs });
    input = runs.transcript;
    result = runs.transcript ? null : runs;
  }
  result ??= await lab.requests('lab-check', { module: modules.check, name, input });
  const said = decoder.decode(result.out ?? new Uint8Array()).trim();
  const held = result.status === 0;
  ui.check.textContent = result.timeout || result.error || result.trapped !== undefined
    ? `✗ The check did not finish: ${result.timeout ? 'it ran past the time limit'
      : result.error ?? `it stopped (${result.trapped})`}.`
    : `${held ? '✓ The check of the exercise held' : '✗ The check of the exercise failed'}: ${said}`;
  ui.check.classList.add(held ? 'same' : 'differs');
}

// The compiler, fetched where it has not been, its progress in bytes:
// its Worker, or null where it could not be had (said).
async function fetchCompiler({ ui, compilerVersion }) {
  if (compiler?.loaded) {
    ui.status.textContent = 'The compiler is ready.';
    return compiler.ready;
  }
  ui.status.textContent = 'Fetching the compiler…';
  ui.loading.hidden = false;
  try {
    const worker = await loadCompiler(compilerVersion, ({ done, total }) => {
      ui.bar.max = total;
      ui.bar.value = done;
      ui.fetched.textContent = `The compiler: ${megabytes(done)} of ${megabytes(total)} fetched`;
    });
    ui.status.textContent = 'The compiler is ready.';
    return worker;
  } catch (error) {
    ui.status.textContent = '';
    say(ui.problem, error.message === 'cancelled'
      ? 'Fetching the compiler was cancelled. Build to fetch it again.'
      : `The compiler could not be had: ${error.message}`);
    return null;
  } finally {
    ui.loading.hidden = true;
  }
}

// The learner's files built; where Clang stopped, said; where it did not,
// shown in the section in place of the project's build, and checked.
async function rebuild(lab) {
  const { program, section, ui } = lab;
  ui.build.disabled = true;
  say(ui.problem, null);
  ui.check.textContent = '';
  const worker = await fetchCompiler(lab);
  if (!worker) {
    ui.build.disabled = false;
    return;
  }
  const files = { ...program.lab.files, ...lab.editors.texts() };
  ui.status.textContent = `Compiling your ${program.name}…`;
  section.dataset.lab = 'compiling';
  const started = performance.now();
  const answer = await compile(worker, { build: { lab: program.lab, files } });
  const took = `${number(Math.round(performance.now() - started))} ms`;
  const found = diagnosticsOf(answer.log ?? '');
  mark(lab, found);
  ui.log.textContent = answer.log ?? '';
  ui.log.hidden = !answer.log;
  ui.build.disabled = false;
  if (answer.error || answer.failed) {
    const errors = found.filter((d) => d.kind !== 'warning').length;
    ui.status.textContent = answer.error
      ? `Your ${program.name} could not be built: ${answer.error}`
      : `Clang stopped after ${took}: ${counted(errors, 'error')}, below. ` +
        'The section still shows the last build that compiled.';
    section.dataset.lab = 'failed';
    return;
  }
  ui.status.textContent = `Built in ${took}${found.length ? `, with ${counted(found.length, 'warning')}` : ''}: ` +
    `running your ${program.name}…`;
  const modules = Object.fromEntries(await Promise.all(Object.entries(answer.wasm)
    .map(async ([name, bytes]) => [name, await WebAssembly.compile(bytes)])));
  const ran = await lab.use({
    module: modules.program,
    trace: modules.trace && answer.map ? { module: modules.trace, map: answer.map } : null,
    sources: program.sources.map((file) => ({ ...file, text: files[file.path] })),
  });
  ui.status.textContent = `Built in ${took}: the section shows your ${program.name}.`;
  section.dataset.lab = 'built';
  await checked(lab, modules, ran ?? {});
  section.dataset.lab = 'checked';
}

async function resetAll(lab) {
  const { program, section, ui } = lab;
  for (const file of program.sources) {
    lab.editors.setText(file.path, file.text);
  }
  lab.editors.save();
  mark(lab, []);
  ui.log.hidden = true;
  ui.check.textContent = '';
  ui.status.textContent = `Back to the project's source: the section shows the project's ${program.name}.`;
  section.dataset.lab = 'reset';
  await lab.use(null);
  section.dataset.lab = 'back';
}

// A link to the learner's edit: in the address, and copied where the
// browser lets the page.
async function copyLink(lab) {
  const changed = lab.editors.save();
  const params = new URLSearchParams({ lab: lab.program.name });
  for (const [path, text] of Object.entries(changed)) {
    params.set(path.split('/').pop(), toBase64url(text));
  }
  const address = new URL(window.location.href);
  address.hash = params.toString();
  window.history.replaceState(null, '', address);
  const link = element('a', { href: address.href }, address.href);
  const files = counted(Object.keys(changed).length, 'changed file');
  try {
    await navigator.clipboard.writeText(address.href);
    lab.ui.linkNote.replaceChildren(`Copied, and in the address: a link to your edit (${files}): `, link);
  } catch {
    lab.ui.linkNote.replaceChildren(`The browser did not let the page copy it; the address now holds a link to your edit (${files}): `, link);
  }
  lab.ui.linkNote.hidden = false;
}

// Opens the program's lab: its editors (with the edit the address holds,
// or the one kept from a visit before), then fetches the compiler, and
// builds at once where the address held an edit.
export async function openLab({ program, section, use, requests, compilerVersion }) {
  const libraries = {
    cm: await import('codemirror'),
    ...await import('@codemirror/lang-cpp'),
    ...await import('@codemirror/theme-one-dark'),
    ...await import('@codemirror/lint'),
    ...await import('@codemirror/state'),
    ...await import('@codemirror/language'),
    ...await import('@lezer/highlight'),
  };
  const lab = { program, section, use, requests, compilerVersion, setDiagnostics: libraries.setDiagnostics };
  lab.ui = panel(program, section, {
    build: () => rebuild(lab),
    reset: () => resetAll(lab),
    copy: () => copyLink(lab),
  });
  lab.editors = editorsOf(program, lab.ui, libraries);
  const linked = linkedEdits(program, window.location.hash);
  if (linked?.problem) {
    say(lab.ui.problem, `The link's edit could not be read (${linked.problem}), so nothing was changed.`);
  } else if (linked) {
    for (const [path, text] of Object.entries(linked.files)) {
      lab.editors.setText(path, text);
    }
  }
  if (await fetchCompiler(lab) && linked && !linked.problem) {
    await rebuild(lab);
  }
}
