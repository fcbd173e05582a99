// Puts the site together from what the build made, as site.json (written
// by web/CMakeLists.txt) lists it:
//   node make-site.mjs <site.json> <groff, or "" where there is none>
// The site folder gets the page and its modules, each program's page
// modules (its picture), LICENSE (as LICENSE.txt,
// which a browser opens as text, as it does the others) and the licenses
// of the libraries in the .wasm files, each program's .wasm and its
// explainer's and its traced build's, and programs.json: for each program what its man page and
// folder say (its NAME line, manual text, example inputs, example input
// and output), its source files, its routines' contracts and their proof
// where it has them, its traced build's map of lines (cmake/trace.cmake),
// and each .wasm's size and SHA-256, which the page
// fetches it with. Everything is read from files: the same inputs
// give the same bytes.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync,
         writeFileSync } from 'node:fs';
import { basename, dirname, join, relative } from 'node:path';
import process from 'node:process';

const [configFile, groff] = process.argv.slice(2);
const config = JSON.parse(readFileSync(configFile, 'utf8'));
const site = config.site;
// Everything made before, but the lab (make-lab.mjs makes it there).
mkdirSync(site, { recursive: true });
for (const entry of readdirSync(site).filter((name) => name !== 'lab')) {
  rmSync(join(site, entry), { recursive: true, force: true });
}
mkdirSync(join(site, 'licenses'), { recursive: true });
mkdirSync(join(site, 'web'));

// The page at the top, its modules and style in web/, and each program's
// modules at their paths in the tree: the paths they import each other by.
for (const file of config.page) {
  copyFileSync(join(config.web, file), join(site, file === 'index.html' ? file : join('web', file)));
}
for (const program of config.programs) {
  for (const module of program.modules) {
    const to = join(site, relative(config.top, module));
    mkdirSync(dirname(to), { recursive: true });
    copyFileSync(module, to);
  }
}
copyFileSync(join(config.top, 'LICENSE'), join(site, 'LICENSE.txt'));
for (const entry of config.licenses) {
  const [from, to] = entry.split('=');
  copyFileSync(from, join(site, to));
}

// A file copied into the site under `name`, with its size and SHA-256 as
// the page's fetch checks it.
function placed(from, name) {
  const bytes = readFileSync(from);
  writeFileSync(join(site, name), bytes);
  const digest = createHash('sha256').update(bytes).digest('base64');
  return { file: name, bytes: bytes.length, integrity: `sha256-${digest}` };
}

// A compile command's words, as a shell would split them.
function words(command) {
  return [...command.matchAll(/(?:[^\s"'\\]|\\.|"(?:[^"\\]|\\.)*"|'[^']*')+/g)]
    .map(([word]) => word.replace(/\\(.)|"((?:[^"\\]|\\.)*)"|'([^']*)'/g,
      (all, escaped, quoted, single) => escaped ?? single ?? quoted.replace(/\\(.)/g, '$1')));
}

// What the lab compiles of a program: each build (the program, its traced
// build, its check) as the objects it links, each compiled with the
// language flags and definitions the build gave it (compile_commands.json),
// with paths from the tree's top; and the text of every source and header
// they read.
const commands = JSON.parse(readFileSync(config.compileCommands, 'utf8'));
function labOf(program) {
  const files = {};
  const builds = {};
  for (const [build, pairs] of Object.entries(program.lab)) {
    if (!Array.isArray(pairs)) {
      continue;
    }
    builds[build] = pairs.map((pair) => {
      const [target, source] = pair.split('|');
      const entry = commands.find((command) => command.file === source &&
        words(command.command).some((word) => word.includes(`CMakeFiles/${target}.dir/`)));
      if (!entry) {
        throw new Error(`${source} (${target}) is not in ${config.compileCommands}`);
      }
      const flags = [];
      for (const word of words(entry.command).slice(1)) {
        if (word.startsWith('-I') && word.startsWith(`-I${config.top}/`)) {
          const dir = relative(config.top, word.slice(2));
          flags.push(`-I${dir}`);
          for (const name of readdirSync(join(config.top, dir))) {
            if (name.endsWith('.h')) {
              files[join(dir, name)] = readFileSync(join(config.top, dir, name), 'utf8');
            }
          }
        } else if (/^-(D|std=|O|g$|f|W)/.test(word) && !word.startsWith('-DGTEST')) {
          flags.push(word);
        }
      }
      const path = relative(config.top, source);
      files[path] = readFileSync(source, 'utf8');
      // The headers beside it, which it includes by its own folder.
      for (const name of readdirSync(dirname(source))) {
        if (name.endsWith('.h')) {
          files[join(dirname(path), name)] = readFileSync(join(dirname(source), name), 'utf8');
        }
      }
      return { object: `${target}/${path}.o`, source: path, flags };
    });
  }
  return { builds, files, checkReads: program.lab.checkReads ?? false,
           checkRuns: program.lab.checkRuns ?? false };
}

// The man page as text, as man shows it, lines at most 66 columns.
function manual(page) {
  if (!groff) {
    return null;
  }
  const r = spawnSync(groff, ['-man', '-Tutf8', '-rLL=66n', '-P-cbou', page],
                      { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C.UTF-8' } });
  if (r.status !== 0) {
    throw new Error(`groff could not set ${page}: ${r.stderr}`);
  }
  return r.stdout.replace(/\n{3,}/g, '\n\n').trim() + '\n';
}

// The inputs that the man page's EXAMPLES give `name`: each `echo <word>`
// or `printf '<text>'` whose output it reads, once each, in order.
function examples(page, name) {
  const text = readFileSync(page, 'utf8');
  const section = text.split(/^\.SH /m).find((part) => part.startsWith('EXAMPLES'));
  const inputs = [];
  for (const line of (section ?? '').split('\n')) {
    if (!line.startsWith('$ ') || !line.includes(name)) {
      continue;
    }
    const echo = /^\$ echo (\S+) \|/.exec(line);
    const printf = /^\$ printf '([^']*)'/.exec(line);
    const input = echo ? `${echo[1]}\n` : printf ? printf[1].replaceAll('\\n', '\n') : null;
    if (input !== null && !inputs.includes(input)) {
      inputs.push(input);
    }
  }
  return inputs;
}

const programs = config.programs.map((program) => {
  const inputFile = join(program.folder, 'example.in');
  return {
    name: program.name,
    what: program.what,
    reads: existsSync(inputFile),
    input: existsSync(inputFile) ? readFileSync(inputFile, 'utf8') : null,
    expected: readFileSync(join(program.folder, 'example.out'), 'utf8'),
    examples: existsSync(inputFile) ? examples(program.man, program.name) : [],
    manual: manual(program.man),
    sources: program.sources.map((path) => ({
      path: relative(config.top, path),
      text: readFileSync(path, 'utf8'),
    })),
    proof: program.proof ? JSON.parse(readFileSync(program.proof, 'utf8')) : null,
    picture: program.picture,
    wasm: placed(program.wasm, `${program.name}.wasm`),
    explainer: program.explainer
      ? placed(program.explainer, `${program.name}-explainer.wasm`) : null,
    trace: program.trace
      ? { ...placed(program.trace[0], `${program.name}-trace.wasm`),
          map: JSON.parse(readFileSync(program.trace[1], 'utf8')) } : null,
    lab: labOf(program),
  };
});
const licenses = readdirSync(join(site, 'licenses')).sort();

// The page with the lab's import map where the lab was made (lab.json,
// from make-lab.mjs), or with the words that say it was not.
const lab = JSON.parse(readFileSync(config.lab, 'utf8'));
const page = readFileSync(join(config.web, 'index.html'), 'utf8');
const importMap = lab.included
  ? `<script type="importmap">${JSON.stringify({ imports: lab.imports })}</script>\n  ` : '';
writeFileSync(join(site, 'index.html'), page.replace(/<script type="module"/, (tag) => `${importMap}${tag}`));
writeFileSync(join(site, 'programs.json'), `${JSON.stringify({
  version: config.version,
  tarball: config.tarball,
  licenses: licenses.map((file) => `licenses/${file}`),
  lab: { included: lab.included, why: lab.why ?? null, compiler: lab.compiler ?? null },
  programs,
}, null, 1)}\n`);
console.log(`Site: ${site} (${programs.length} programs, ` +
            `${basename(config.tarball)})`);
