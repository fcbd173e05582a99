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

function loadCompiler(progress) {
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
  worker.postMessage({ load: true });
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

export async function openLab({ program, section, use, requests }) {
  const cm = await import('codemirror');
  const { cpp } = await import('@codemirror/lang-cpp');
  const { oneDark } = await import('@codemirror/theme-one-dark');
  const { lintGutter, setDiagnostics } = await import('@codemirror/lint');
  const { Compartment } = await import('@codemirror/state');

  const place = section.querySelector('.lab');
  const status = element('p', { class: 'lab-status', role: 'status', 'aria-live': 'polite' });
  const problem = problemBox();
  const bar = element('progress', { max: '1', value: '0', 'aria-label': 'The compiler fetched' });
  const fetched = element('span', { class: 'lab-fetched' });
  const cancel = button('Cancel', () => compiler?.cancel());
  const loading = element('p', { class: 'lab-loading' }, bar, ' ', fetched, ' ', cancel);
  const editors = element('div', { class: 'lab-editors' });
  const diagnostics = element('ul', { class: 'lab-diagnostics', 'aria-label': 'What Clang said' });
  const log = element('pre', { class: 'lab-log', tabindex: '0', hidden: '' });
  const check = element('p', { class: 'lab-check' });
  const linkNote = element('p', { class: 'lab-link', hidden: '' });
  const build = button(`Build and run your ${program.name}`, () => rebuild());
  const reset = button('Reset to the project\'s source', () => resetAll());
  const copy = button('Copy link', () => copyLink());
  place.replaceChildren(element('h3', {}, `Your ${program.name}: edit, build and run it`),
                        loading, problem, editors,
                        element('p', { class: 'lab-controls' }, build, ' ', reset, ' ', copy),
                        linkNote, status, check, diagnostics, log);

  // One editor a source file, each with its text as the learner left it.
  const dark = window.matchMedia('(prefers-color-scheme: dark)');
  const views = new Map();
  const kept = stored(program);
  const save = () => {
    const changed = {};
    for (const file of program.sources) {
      const text = views.get(file.path).state.doc.toString();
      if (text !== file.text) {
        changed[file.path] = text;
      }
    }
    try {
      localStorage.setItem(storeKey(program), JSON.stringify(changed));
    } catch {
      // A browser that keeps nothing keeps no edits across reloads.
    }
    return changed;
  };
  for (const file of program.sources) {
    const theme = new Compartment();
    const holder = element('div', { class: 'lab-editor', 'data-file': file.path });
    const label = `${file.path}, editable`;
    // Headers start folded: the code to edit is in the .cpp files.
    const fold = element('details', { class: 'lab-file' }, element('summary', {}, file.path), holder);
    fold.open = file.path.endsWith('.cpp');
    editors.append(fold);
    const view = new cm.EditorView({
      doc: kept[file.path] ?? file.text,
      parent: holder,
      extensions: [
        cm.basicSetup, cpp(), lintGutter(), theme.of(dark.matches ? oneDark : []),
        cm.EditorView.contentAttributes.of({ 'aria-label': label }),
        cm.EditorView.updateListener.of((update) => {
          if (update.docChanged) {
            save();
          }
        }),
      ],
    });
    dark.addEventListener('change', () => view.dispatch({
      effects: theme.reconfigure(dark.matches ? oneDark : []),
    }));
    views.set(file.path, { view, holder, get state() { return view.state; } });
  }
  const texts = () => Object.fromEntries(program.sources.map((file) =>
    [file.path, views.get(file.path).state.doc.toString()]));
  const setText = (path, text) => {
    const { view } = views.get(path);
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
  };

  function mark(found) {
    for (const [path, { view, holder }] of views) {
      const mine = found.filter((d) => d.file === path);
      const doc = view.state.doc;
      view.dispatch(setDiagnostics(view.state, mine.map((d) => {
        const line = doc.line(Math.min(Math.max(d.line, 1), doc.lines));
        const from = Math.min(line.from + d.column - 1, line.to);
        return { from, to: Math.max(from, line.to), severity: d.kind === 'warning' ? 'warning' : 'error',
                 message: d.message };
      })));
      holder.dataset.marked = mine.map((d) => d.line).join(' ');
    }
    diagnostics.replaceChildren(...found.map((d) => {
      const item = element('li', { class: d.kind === 'warning' ? 'warning' : 'error' });
      if (views.has(d.file)) {
        item.append(button(d.text, () => {
          const { view } = views.get(d.file);
          const line = view.state.doc.line(Math.min(d.line, view.state.doc.lines));
          view.dispatch({ selection: { anchor: Math.min(line.from + d.column - 1, line.to) },
                          scrollIntoView: true });
          view.focus();
        }));
      } else {
        item.append(d.text);
      }
      return item;
    }));
  }

  async function checked(checkModule, answer) {
    if (!checkModule) {
      check.textContent = `${program.name} has no check of the exercise in this build.`;
      return;
    }
    const input = program.lab.checkReads ? answer.out ?? new Uint8Array() : new Uint8Array();
    const result = await requests('lab-check', { module: checkModule, name: `${program.name}_lab_check`, input });
    const said = decoder.decode(result.out ?? new Uint8Array()).trim();
    check.className = 'lab-check';
    if (result.timeout || result.error || result.trapped !== undefined) {
      check.textContent = `✗ The check did not finish: ${result.timeout ? 'it ran past the time limit'
        : result.error ?? `it stopped (${result.trapped})`}.`;
      check.classList.add('differs');
    } else if (result.status === 0) {
      check.textContent = `✓ The check of the exercise held: ${said}`;
      check.classList.add('same');
    } else {
      check.textContent = `✗ The check of the exercise failed: ${said}`;
      check.classList.add('differs');
    }
  }

  async function rebuild() {
    build.disabled = true;
    say(problem, null);
    check.textContent = '';
    status.textContent = 'Waiting for the compiler…';
    const worker = await fetchCompiler();
    if (!worker) {
      build.disabled = false;
      return;
    }
    const files = { ...program.lab.files, ...texts() };
    status.textContent = `Compiling your ${program.name}…`;
    const started = performance.now();
    const answer = await compile(worker, { build: { lab: program.lab, files } });
    const took = `${number(Math.round(performance.now() - started))} ms`;
    const found = diagnosticsOf(answer.log ?? '');
    mark(found);
    log.textContent = answer.log ?? '';
    log.hidden = !answer.log;
    build.disabled = false;
    if (answer.error) {
      say(problem, `Your ${program.name} could not be built: ${answer.error}`);
      status.textContent = '';
      return;
    }
    if (answer.failed) {
      const errors = found.filter((d) => d.kind !== 'warning').length;
      status.textContent = `Clang stopped after ${took}: ${counted(errors, 'error')}, below. ` +
        'The section still shows the last build that compiled.';
      section.dataset.lab = 'failed';
      return;
    }
    status.textContent = `Built in ${took}${found.length ? `, with ${counted(found.length, 'warning')}` : ''}: ` +
      `running your ${program.name}…`;
    const modules = Object.fromEntries(await Promise.all(Object.entries(answer.wasm)
      .map(async ([name, bytes]) => [name, await WebAssembly.compile(bytes)])));
    const sources = program.sources.map((file) => ({ ...file, text: files[file.path] }));
    const ran = await use({
      module: modules.program,
      trace: modules.trace && answer.map ? { module: modules.trace, map: answer.map } : null,
      sources,
    });
    status.textContent = `Built in ${took}: the section shows your ${program.name}.`;
    section.dataset.lab = 'built';
    await checked(modules.check, ran ?? {});
    section.dataset.lab = 'checked';
  }

  async function resetAll() {
    for (const file of program.sources) {
      setText(file.path, file.text);
    }
    save();
    mark([]);
    log.hidden = true;
    check.textContent = '';
    status.textContent = `Back to the project's source: the section shows the project's ${program.name}.`;
    section.dataset.lab = 'reset';
    await use(null);
    section.dataset.lab = 'back';
  }

  async function copyLink() {
    const changed = save();
    const params = new URLSearchParams({ lab: program.name });
    for (const [path, text] of Object.entries(changed)) {
      params.set(path.split('/').pop(), toBase64url(text));
    }
    const address = new URL(window.location.href);
    address.hash = params.toString();
    window.history.replaceState(null, '', address);
    const link = element('a', { href: address.href }, address.href);
    try {
      await navigator.clipboard.writeText(address.href);
      linkNote.replaceChildren(`Copied, and in the address: a link to your edit (${counted(Object.keys(changed).length, 'changed file')}): `, link);
    } catch {
      linkNote.replaceChildren('The browser did not let the page copy it; the address now holds it: ', link);
    }
    linkNote.hidden = false;
  }

  // The edit a link holds, loaded in place of the kept one.
  const linked = linkedEdits(program, window.location.hash);
  if (linked?.problem) {
    say(problem, `The link's edit could not be read (${linked.problem}), so nothing was changed.`);
  } else if (linked) {
    for (const [path, text] of Object.entries(linked.files)) {
      setText(path, text);
    }
  }

  // The compiler, fetched now, its progress in bytes.
  async function fetchCompiler() {
    status.textContent = 'Fetching the compiler…';
    loading.hidden = false;
    try {
      const worker = await loadCompiler(({ done, total }) => {
        bar.max = total;
        bar.value = done;
        fetched.textContent = `The compiler: ${megabytes(done)} of ${megabytes(total)} fetched`;
      });
      status.textContent = 'The compiler is ready.';
      return worker;
    } catch (error) {
      status.textContent = '';
      say(problem, error.message === 'cancelled'
        ? 'Fetching the compiler was cancelled. Build to fetch it again.'
        : `The compiler could not be had: ${error.message}`);
      return null;
    } finally {
      loading.hidden = true;
    }
  }
  if (await fetchCompiler() && linked && !linked.problem) {
    await rebuild();
  }
}
