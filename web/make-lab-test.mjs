// make-lab.mjs where npm cannot install the lab's packages (a registry
// that does not answer, an empty cache, no node_modules): the lab is left
// out, lab.json says why, and the build goes on; with
// EXERCISES_LAB_REQUIRED=1 it fails instead, saying why.
//   node make-lab-test.mjs <web dir> <npm> <LLVM license>
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import process from 'node:process';

const [web, npm, license] = process.argv.slice(2);
if (!npm) {
  console.log('skipped: no npm, so no npm that fails to install');
  process.exit(77);
}
const work = mkdtempSync(join(tmpdir(), 'make-lab-test-'));
let failures = 0;
const check = (what, ok, shown) => {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}${ok ? '' : `: ${shown}`}`);
  failures += ok ? 0 : 1;
};
try {
  const env = {
    ...process.env,
    npm_config_registry: 'http://127.0.0.1:9/',
    npm_config_cache: join(work, 'cache'),
    npm_config_fetch_retries: '0',
    npm_config_offline: 'false',
  };
  const run = (required) => {
    const build = join(work, required ? 'required' : 'build');
    mkdirSync(build);
    const said = join(build, 'lab.json');
    const r = spawnSync(process.execPath, [join(web, 'make-lab.mjs'), web, build, join(build, 'lab'), said, npm, license],
                        { env: { ...env, EXERCISES_LAB_REQUIRED: required ? '1' : '' }, encoding: 'utf8' });
    return { ...r, said: existsSync(said) ? JSON.parse(readFileSync(said, 'utf8')) : null, lab: join(build, 'lab') };
  };
  const left = run(false);
  check('no registry: the build goes on', left.status === 0, left.stderr);
  check('no registry: lab.json says the lab is not included, and why',
        left.said?.included === false && /^npm could not install the editor and the compiler/.test(left.said.why),
        JSON.stringify(left.said));
  check('no registry: no lab folder', !existsSync(left.lab), left.lab);
  const required = run(true);
  check('no registry, the lab required: the build fails, saying why',
        required.status !== 0 && required.stderr.includes('EXERCISES_LAB_REQUIRED is 1: npm could not install'),
        `${required.status} ${required.stderr}`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures > 0 ? 1 : 0);
