// The shipped scripts print the same lines in the page as `hunt run` prints headless, with the same
// exit code: the same game at the same fixed frame time, from a fresh preference file in both.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {recordConsole, requireSite, scriptExit, sourceDir, useBrowser} from './browser.mjs';

requireSite();

const hunt = process.env.HUNT_EXE || path.join(sourceDir, 'build/app/hunt');
// Scripts that drive the window itself (screenshots, window events) are the window's, not the page's.
const kWindowOnly = new Set(['shots.hunt', 'shots-classic.hunt', 'window-level1.hunt']);
const scripts = fs.readdirSync(path.join(sourceDir, 'assets/scripts'))
                  .filter((name) => name.endsWith('.hunt') && !kWindowOnly.has(name)).sort();

function headless(name, build, seed) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'hunt-web-script-'));
  try {
    const args = ['run', '--build', build, '--prefs', path.join(work, 'prefs.json'), '--seed', String(seed),
                  path.join(sourceDir, 'assets/scripts', name)];
    let code = 0, stdout;
    try {
      stdout = execFileSync(hunt, args, {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
    } catch (error) {
      code = error.status;
      stdout = error.stdout;
    }
    return {code, lines: stdout.split('\n').filter((l) => l !== '')};
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

const env = useBrowser({before, after});

for (const name of scripts) {
  const build = name.includes('classic') ? 'classic' : 'main';
  test(`${name} prints the same lines in the page as headless`, async () => {
    const seed = 3;
    const expected = headless(name, build, seed);
    assert.ok(expected.lines.length > 0, `${name} printed nothing headless`);
    const page = await env.browser.newPage();
    const console = recordConsole(page);
    await page.goto(`${env.url}index.html?script=scripts/${name}&build=${build}&seed=${seed}`);
    const code = await scriptExit(page);
    const printed = console.filter((l) => l.type === 'log').map((l) => l.text);
    await page.close();
    assert.deepEqual(printed, expected.lines);
    assert.equal(code, expected.code);
  });
}

test('a script from another site is refused with exit 2', async () => {
  const page = await env.browser.newPage();
  const console = recordConsole(page);
  await page.goto(`${env.url}index.html?script=http://example.invalid/x.hunt`);
  assert.equal(await scriptExit(page, 30000), 2);
  assert.ok(console.some((l) => l.type === 'error' && l.text.includes('served beside the page')));
  await page.close();
});

test('a bad script line runs nothing and exits 2', async () => {
  const page = await env.browser.newPage();
  const console = recordConsole(page);
  await page.goto(`${env.url}index.html?script=scripts/demo.hunt&seed=nope`);
  assert.equal(await scriptExit(page, 30000), 2);
  assert.ok(console.some((l) => l.type === 'error' && l.text.includes('--seed')));
  await page.close();
});
