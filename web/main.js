// Runs each program, built for WASI, in the browser through
// browser_wasi_shim, and shows what it wrote and how it ended. The list of
// programs, what each does and the example input of those that read one
// come from programs.json, which the build writes beside this module.
import { ConsoleStdout, File, OpenFile, WASI } from './browser_wasi_shim/index.js';

// Runs `module` with `input` as its standard input: its standard output
// and standard error as bytes, and its exit status, or the error that
// stopped it where it ended in no status.
async function run(module, name, input) {
  const out = [];
  const err = [];
  const fds = [
    new OpenFile(new File(input, { readonly: true })),
    new ConsoleStdout((bytes) => out.push(bytes.slice())),
    new ConsoleStdout((bytes) => err.push(bytes.slice())),
  ];
  const wasi = new WASI([name], [], fds);
  const result = { out: '', err: '', status: '' };
  try {
    const instance = await WebAssembly.instantiate(
      module, { wasi_snapshot_preview1: wasi.wasiImport });
    result.status = String(wasi.start(instance));
  } catch (error) {
    result.status = `none: the program stopped (${error})`;
  }
  result.out = joined(out);
  result.err = joined(err);
  return result;
}

// The text of the bytes of `chunks`, one after another.
function joined(chunks) {
  const bytes = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return new TextDecoder().decode(bytes);
}

// The address's input for `name`, if it gives one.
function linked(name) {
  return new URLSearchParams(window.location.search).get(name);
}

async function show(program) {
  const template = document.getElementById('program');
  const section = template.content.firstElementChild.cloneNode(true);
  section.id = program.name;
  section.querySelector('.name').textContent = program.name;
  section.querySelector('.what').textContent = program.what;
  document.getElementById('programs').append(section);
  const response = await fetch(`${program.name}.wasm`);
  const module = await WebAssembly.compile(await response.arrayBuffer());

  const form = section.querySelector('form');
  const box = form.querySelector('input');
  const update = async () => {
    const input = program.input === null ? '' : box.value;
    const result = await run(module, program.name, new TextEncoder().encode(input));
    section.querySelector('.stdout').textContent = result.out;
    section.querySelector('.stderr').textContent = result.err;
    section.querySelector('.status').textContent = result.status;
    section.dataset.runs = String(Number(section.dataset.runs ?? 0) + 1);
  };
  if (program.input !== null) {
    form.hidden = false;
    box.value = linked(program.name) ?? program.input;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const address = new URL(window.location.href);
      address.searchParams.set(program.name, box.value);
      window.history.replaceState(null, '', address);
      update();
    });
  }
  await update();
}

const programs = await (await fetch('programs.json')).json();
for (const program of programs) {
  await show(program);
}
document.getElementById('loading').textContent = '';
document.body.dataset.ready = 'true';
