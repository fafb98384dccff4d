// The page played as a player plays it, in headless Chromium: from fresh browser storage the splash,
// the menu, Play, the hunting start and level 1 by taps (or clicks), the view turned by dragging,
// the scope and the shot by their on-screen buttons, the win panel, Next, level 2 open and level 3
// locked, and after a reload level 2 still open. The game is watched through the runner's print
// questions (Module.huntQuery) and through the pixels of screenshots; no console error is allowed.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {freshPage, requireSite, useBrowser} from './browser.mjs';
import {Player, pixels} from './player.mjs';

requireSite();

const kSetups = [
  {name: 'phone 800x480, touch', width: 800, height: 480, touch: true},
  {name: 'wide phone 2400x1080, touch', width: 2400, height: 1080, touch: true},
  {name: 'desktop 1280x800, mouse', width: 1280, height: 800, touch: false},
];

const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'hunt-web-play-'));
const env = useBrowser({before, after});
let failed = false;
after(() => {
  if (failed || process.env.HUNT_KEEP_SHOTS) console.log(`# screenshots in ${shots}`);
  else fs.rmSync(shots, {recursive: true, force: true});
});

for (const setup of kSetups) {
  test(`level 1 to level 2 on a ${setup.name}`, async (t) => {
    const viewport = {width: setup.width, height: setup.height, isMobile: setup.touch, hasTouch: setup.touch};
    const {context, page, console} = await freshPage(env, viewport);
    try {
      const player = new Player(page, setup, path.join(shots, setup.width + 'x' + setup.height));
      await page.goto(`${env.url}index.html`);
      await player.waitFor('print scene', 'scene = Splash 0', 20000);
      await player.waitFor('print scene', 'scene = menu 1', 20000);
      const menu = await player.shot('menu');
      assert.ok(pixels.bright(menu, pixels.designRect(menu, 490, 330, 300, 96)) > 0.02, 'the Play button shows its word');

      await player.tapObject('*Play');
      await player.waitFor('print active *LevelSelection', 'active *LevelSelection = True');
      await player.tapObject('*Hunt');
      await player.waitFor('print active *HuntingStart', 'active *HuntingStart = True');
      await player.tapObject('*Button-Jungle');
      await player.waitFor('print active *Jungle-Levels', 'active *Jungle-Levels = True');
      await player.tapObject('*JLevel1');
      await player.waitFor('print scene', 'scene = PlayGame 2', 20000);
      await player.waitFor('print count Enemy', 'count Enemy = 3', 20000);

      await player.checkHud();
      await player.raiseScope();
      await player.huntAll();

      await player.waitFor('print active HUD/NextLevelPanel', 'active HUD/NextLevelPanel = True');
      await player.checkNextPanel();
      await player.tapObject('HUD/NextLevelPanel/Next');
      await player.waitFor('print scene', 'scene = menu 1', 20000);
      await player.waitFor('print active *HuntingStart', 'active *HuntingStart = True');
      await player.expectLevels();

      // What the browser keeps survives a reload: level 2 is still open.
      await page.reload();
      await player.waitFor('print scene', 'scene = menu 1', 30000);
      await player.tapObject('*Play');
      await player.waitFor('print active *LevelSelection', 'active *LevelSelection = True');
      await player.tapObject('*Hunt');
      await player.waitFor('print active *HuntingStart', 'active *HuntingStart = True');
      await player.expectLevels();
      const errors = console.filter((l) => l.type === 'error' || l.type === 'pageerror');
      assert.deepEqual(errors, [], 'the console shows no error');
    } catch (error) {
      failed = true;
      await page.screenshot({path: path.join(shots, `failed-${setup.width}x${setup.height}.png`)}).catch(() => {});
      t.diagnostic(console.map((l) => `${l.type}: ${l.text}`).slice(-20).join('\n'));
      throw error;
    } finally {
      await context.close();
    }
  });
}
