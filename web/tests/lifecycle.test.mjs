// The tab put behind another one while the hunt is played: the hunt pauses on its own panel (as a
// lost focus pauses it in the window) and the sound stops; back in front the sound plays again and
// the panel waits for the player. In the menu a hidden tab changes nothing.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {freshPage, requireSite, useBrowser} from './browser.mjs';
import {Player} from './player.mjs';

requireSite();

const env = useBrowser({before, after});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function audioState(page) {
  return page.evaluate(() => (Module.huntAudioContext ? Module.huntAudioContext.state : 'none'));
}

async function waitForAudio(page, state) {
  await page.waitForFunction((s) => Module.huntAudioContext && Module.huntAudioContext.state === s, {timeout: 10000}, state)
    .catch(async () => assert.fail(`the sound is ${await audioState(page)}, not ${state}`));
}

test('a hidden tab pauses the hunt on its panel and mutes it', async () => {
  const {context, page, console} = await freshPage(env, {width: 1280, height: 800});
  const player = new Player(page, {width: 1280, height: 800, touch: false}, '/tmp/unused');
  try {
    await page.goto(`${env.url}index.html`);
    await player.waitFor('print scene', 'scene = menu 1', 30000);
    // The first click starts the sound, as browsers require.
    await page.mouse.click(20, 20);
    await waitForAudio(page, 'running');

    // Behind another tab in the menu: nothing opens.
    const other = await context.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, {timeout: 5000});
    await waitForAudio(page, 'suspended');
    await page.bringToFront();
    await waitForAudio(page, 'running');
    assert.equal((await player.query('print scene')).trim(), 'scene = menu 1');

    await page.evaluate(() => Module.huntRun('set static GameMaster.LevelNo 1\nload PlayGame'));
    await player.waitFor('print scene', 'scene = PlayGame 2', 20000);
    await player.waitFor('print count Enemy', 'count Enemy = 3', 20000);
    await player.frames(10);
    assert.equal((await player.query('print active HUD/Escape')).trim(), 'active HUD/Escape = False');

    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, {timeout: 5000});
    await player.waitFor('print active HUD/Escape', 'active HUD/Escape = True', 5000);
    await waitForAudio(page, 'suspended');
    // Nothing runs meanwhile: the countdown stands.
    const countdown = await player.query('print field @MasterChild MasterChild.Levelstime');
    await sleep(800);
    assert.equal(await player.query('print field @MasterChild MasterChild.Levelstime'), countdown);

    await page.bringToFront();
    await waitForAudio(page, 'running');
    await player.frames(10);
    assert.equal((await player.query('print active HUD/Escape')).trim(), 'active HUD/Escape = True', 'the panel waits for the player');
    const errors = console.filter((l) => l.type === 'error' || l.type === 'pageerror');
    assert.deepEqual(errors, [], 'the console shows no error');
  } finally {
    await context.close();
  }
});
