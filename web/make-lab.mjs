// Makes the lab's folder: the npm packages the lab runs (every package
// package-lock.json pins that is not only for the tests: the editor and
// the compiler), each as its authors published it, at lab/<name>/; the
// licenses of what @yowasp/clang holds and names none of
// (licenses/llvm.txt, licenses/yowasp.txt); and lab.json, which says
// whether the lab was made and, where it was, the import map the page
// loads the editor with and the compiler's version.
//   node make-lab.mjs <web dir> <build web dir> <lab dir> <lab.json> <npm>
//        <LLVM license>
// The modules are installed with npm ci from package-lock.json into
// <build web dir> where they are not already. Where that cannot be done
// (no npm, no registry), the lab is left out, lab.json says why, and the
// site is made without it; with EXERCISES_LAB_REQUIRED=1 (CI), that fails
// instead.
import { spawnSync } from 'node:child_process';
import { copyFileSync, cpSync, existsSync, mkdirSync, readFileSync, rmSync,
         writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import process from 'node:process';

const [web, build, lab, said, npm, llvmLicense] = process.argv.slice(2);
const lock = JSON.parse(readFileSync(join(web, 'package-lock.json'), 'utf8'));
const modules = join(build, 'node_modules');

// The packages the lab ships, as the lockfile pins them.
const packages = Object.entries(lock.packages)
  .filter(([path, entry]) => path.startsWith('node_modules/') && !entry.dev)
  .map(([path, entry]) => ({ name: path.slice('node_modules/'.length), ...entry }));

function leaveOut(why) {
  if (process.env.EXERCISES_LAB_REQUIRED === '1') {
    console.error(`The lab could not be made, and EXERCISES_LAB_REQUIRED is 1: ${why}`);
    process.exit(1);
  }
  rmSync(lab, { recursive: true, force: true });
  writeFileSync(said, `${JSON.stringify({ included: false, why }, null, 2)}\n`);
  console.log(`The lab is not included: ${why}`);
  process.exit(0);
}

// What npm installed is what the lockfile pins: the lab's packages, and
// the tests' and checks' beside them.
const installed = () => Object.entries(lock.packages).every(([path, entry]) => {
  const file = join(build, path, 'package.json');
  return !path.startsWith('node_modules/') ||
    (existsSync(file) && JSON.parse(readFileSync(file, 'utf8')).version === entry.version);
});

if (!installed()) {
  if (!npm) {
    leaveOut('no npm was found to install the editor and the compiler with');
  }
  for (const file of ['package.json', 'package-lock.json']) {
    copyFileSync(join(web, file), join(build, file));
  }
  const r = spawnSync(npm, ['ci', '--no-audit', '--no-fund', '--ignore-scripts'],
                      { cwd: build, stdio: ['ignore', 'inherit', 'inherit'] });
  if (r.status !== 0 || !installed()) {
    leaveOut('npm could not install the editor and the compiler from the npm registry ' +
             `(npm ci ${r.error ? r.error.message : `exited with status ${r.status}`})`);
  }
}

rmSync(lab, { recursive: true, force: true });
mkdirSync(join(lab, 'licenses'), { recursive: true });
const imports = {};
for (const entry of packages) {
  const from = join(modules, entry.name);
  cpSync(from, join(lab, entry.name), { recursive: true });
  const manifest = JSON.parse(readFileSync(join(from, 'package.json'), 'utf8'));
  // Each package's module entry point, as its package.json exports it.
  const exported = manifest.exports?.['.'] ?? manifest.exports;
  const entryPoint = exported?.import ?? exported?.default ?? manifest.module;
  if (entryPoint) {
    imports[entry.name] = `./lab/${entry.name}/${entryPoint.replace(/^\.\//, '')}`;
  }
}
copyFileSync(llvmLicense, join(lab, 'licenses', 'llvm.txt'));
copyFileSync(join(web, 'yowasp-license.txt'), join(lab, 'licenses', 'yowasp.txt'));

// Each package for the lab's SPDX document (cmake/sbom.cmake): its
// version, license, its author as supplier (who published it on npm), its
// package URL, where npm fetched it, its SHA-512 from the lockfile's
// integrity and its source repository.
const components = packages.map((entry) => {
  const manifest = JSON.parse(readFileSync(join(modules, entry.name, 'package.json'), 'utf8'));
  const sha512 = Buffer.from(entry.integrity.replace(/^sha512-/, ''), 'base64').toString('hex');
  const repository = (manifest.repository?.url ?? manifest.repository ?? 'NOASSERTION')
    .replace(/^git\+/, '');
  // Where the lockfile does not say, the npm registry's address of it.
  const resolved = entry.resolved ?? `https://registry.npmjs.org/${entry.name}/-/` +
    `${entry.name.replace(/^@[^/]+\//, '')}-${entry.version}.tgz`;
  const author = typeof manifest.author === 'string'
    ? /^(?<name>[^<(]*[^<( ])\s*(?:<(?<email>[^>]*)>)?/.exec(manifest.author)?.groups ?? {}
    : manifest.author ?? {};
  const supplier = author.name
    ? `Person: ${author.name}${author.email ? ` (${author.email})` : ''}` : 'NOASSERTION';
  const purl = `pkg:npm/${entry.name.replace('@', '%40')}@${entry.version}`;
  // The compiler's package holds LLVM, whose license is shipped beside it.
  const concluded = entry.name === '@yowasp/clang'
    ? [`${entry.license} AND Apache-2.0 WITH LLVM-exception`] : [];
  return [entry.name, entry.version, entry.license, 'CONTAINS', supplier, purl, resolved, '',
          sha512, `built from ${repository}`, ...concluded].join('|');
});
writeFileSync(join(dirname(said), 'lab-components.txt'), `${components.join('\n')}\n`);
// The compiler's version names what the browser keeps of it.
const compiler = packages.find((entry) => entry.name === '@yowasp/clang').version;
writeFileSync(said, `${JSON.stringify({ included: true, compiler, imports }, null, 2)}\n`);
console.log(`The lab: ${packages.length} packages in ${lab}`);
