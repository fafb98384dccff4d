// The page's side of bench/web_vs_window.sh: opens the built page in headless Chromium (WebGL2 through
// SwiftShader) at 1280 x 720, measures the time from the page's start to its first frame and to the
// first menu frame, then plays the level-6 hunt (ten animals) standing at the start point and counts
// the frames of SECONDS seconds. Prints one JSON line.
//   node bench/web_fps.mjs [SECONDS]
import {launchBrowser, requireSite, startSite} from '../web/tests/browser.mjs';

requireSite();
const seconds = Number(process.argv[2] || 10);
const browser = await launchBrowser();
const site = await startSite();
try {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  // Frames are the browser's animation frames, which the game's main loop runs on.
  await page.evaluateOnNewDocument(() => {
    window.huntBench = {frames: 0, firstFrame: 0, menuFrame: 0};
    const tick = () => {
      const b = window.huntBench;
      ++b.frames;
      if (window.Module && Module.huntQuery) {
        if (!b.firstFrame) b.firstFrame = performance.now();
        if (!b.menuFrame && Module.huntQuery('print scene').startsWith('scene = menu')) b.menuFrame = performance.now();
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.goto(`${site.url}index.html`);
  await page.waitForFunction(() => window.huntBench.menuFrame > 0, {timeout: 60000, polling: 100});
  const start = await page.evaluate(() => ({firstFrame: huntBench.firstFrame, menuFrame: huntBench.menuFrame}));
  await page.evaluate(() => Module.huntRun('set static GameMaster.LevelNo 6\nload PlayGame'));
  await new Promise((r) => setTimeout(r, 2000));
  const before = await page.evaluate(() => [huntBench.frames, performance.now()]);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const after = await page.evaluate(() => [huntBench.frames, performance.now()]);
  const scene = await page.evaluate(() => Module.huntQuery('print scene\nprint count Enemy'));
  const fps = (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
  console.log(JSON.stringify({fps, firstFrameMs: start.firstFrame, menuFrameMs: start.menuFrame, scene: scene.trim()}));
} finally {
  await browser.close();
  site.server.close();
}
