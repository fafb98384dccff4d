// The saved games in the browser's storage follow the store's rule: a file that cannot be read is
// kept (set aside, in the browser's storage too) and the game starts on defaults.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {freshPage, requireSite, useBrowser} from './browser.mjs';
import {Player} from './player.mjs';

requireSite();

const env = useBrowser({before, after});

const kBroken = '{"level2": "unlocked", "SoundOn": ';

test('a broken saved file is kept aside and the game starts on defaults', async () => {
  const {context, page, console} = await freshPage(env, {width: 800, height: 480});
  const player = new Player(page, {width: 800, height: 480, touch: false}, '/tmp/unused');
  try {
    await page.goto(`${env.url}index.html`);
    await player.waitFor('print scene', 'scene = Splash 0', 20000);
    // The browser's storage gets a file the store cannot read, as a torn or foreign save would leave.
    await page.evaluate((text) => new Promise((resolve, reject) => {
      FS.writeFile('/prefs/prefs.json', text);
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }), kBroken);
    await page.reload();
    await player.waitFor('print scene', 'scene = menu 1', 30000);
    assert.equal((await player.query('print pref level2')).trim(), 'pref level2 =');
    assert.ok(console.some((l) => l.type === 'error' && l.text.includes('prefs.json')), 'one diagnostic names the file');
    // Kept in the browser's storage: after another reload the set-aside file is there, byte for byte.
    await page.reload();
    await player.waitFor('print scene', 'scene = Splash 0', 20000);
    const kept = await page.evaluate(() => FS.readFile('/prefs/prefs.json.corrupt', {encoding: 'utf8'}));
    assert.equal(kept, kBroken);
  } finally {
    await context.close();
  }
});
