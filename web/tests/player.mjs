// A player for the page's tests: taps (or clicks) where the game draws its buttons, turns the view
// by dragging, holds the on-screen fire button with a second finger, and reads the game through the
// runner's print questions and the screenshots' pixels.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {sourceDir} from './browser.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ------------------------------------------------------------------------------------------------
// Pixels: PNG files read into RGBA (8-bit, not interlaced: what Chromium and our tools write)
// ------------------------------------------------------------------------------------------------

export function decodePng(buffer) {
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at), kind = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = {2: 3, 6: 4, 0: 1, 4: 2}[type];
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x], c = x >= channels ? previous[x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[x] = (line[x] + predictor) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4, i = x * channels;
      const gray = channels <= 2;
      out[o] = line[i];
      out[o + 1] = gray ? line[i] : line[i + 1];
      out[o + 2] = gray ? line[i] : line[i + 2];
      out[o + 3] = channels === 4 ? line[i + 3] : channels === 2 ? line[i + 1] : 255;
    }
    previous = line;
  }
  return {width, height, data: out};
}

const ANCHORS = ['top-left', 'top', 'top-right', 'left', 'center', 'right', 'bottom-left', 'bottom', 'bottom-right'];

export function placeOnScreen(x, y, w, h, anchor, width, height) {
  const sx = width / 1280, sy = height / 800;
  const spot = ANCHORS.indexOf(anchor);
  if (spot < 0) return {x: x * sx, y: y * sy, w: w * sx, h: h * sy};
  const ax = (spot % 3) / 2, ay = Math.floor(spot / 3) / 2, s = Math.min(sx, sy);
  return {x: ax * width + (x - ax * 1280) * s, y: ay * height + (y - ay * 800) * s, w: w * s, h: h * s};
}

export const pixels = {
  at(img, x, y) {
    const o = (Math.round(y) * img.width + Math.round(x)) * 4;
    return [img.data[o], img.data[o + 1], img.data[o + 2]];
  },
  // A rectangle of the 1280 x 800 design space on this screen, held by its anchor as the game holds
  // its UI (engine/design_space.h): "stretch" follows the screen per axis; "top-left" … "bottom-right"
  // keep the shape, scaled by the smaller factor, and the distance from that point of the screen.
  designRect(img, x, y, w, h, anchor = 'stretch') { return placeOnScreen(x, y, w, h, anchor, img.width, img.height); },
  // The share of the rectangle's pixels for which `test` holds.
  share(img, r, test) {
    let hit = 0, all = 0;
    for (let y = Math.max(0, Math.floor(r.y)); y < Math.min(img.height, r.y + r.h); ++y)
      for (let x = Math.max(0, Math.floor(r.x)); x < Math.min(img.width, r.x + r.w); ++x, ++all)
        if (test(pixels.at(img, x, y))) ++hit;
    return all ? hit / all : 0;
  },
  bright(img, r) { return pixels.share(img, r, ([R, G, B]) => R > 225 && G > 225 && B > 225); },
  gold(img, r) { return pixels.share(img, r, ([R, G, B]) => R > 210 && G > 180 && B < 170); },
  near(p, q, tolerance) { return Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) <= tolerance * 3; },
  // The share of pixels that differ between two pictures of one size in the rectangle.
  changed(a, b, r) {
    let hit = 0, all = 0;
    for (let y = Math.floor(r.y); y < r.y + r.h; ++y)
      for (let x = Math.floor(r.x); x < r.x + r.w; ++x, ++all)
        if (!pixels.near(pixels.at(a, x, y), pixels.at(b, x, y), 30)) ++hit;
    return all ? hit / all : 0;
  },
  // The mean colour of a texture's opaque pixels: what a picture drawn of it looks like.
  textureColour(name) {
    const img = decodePng(fs.readFileSync(path.join(sourceDir, 'assets/textures', name + '.png')));
    const sum = [0, 0, 0];
    let n = 0;
    for (let i = 0; i < img.data.length; i += 4)
      if (img.data[i + 3] > 200) {
        for (let k = 0; k < 3; ++k) sum[k] += img.data[i + k];
        ++n;
      }
    return sum.map((v) => v / Math.max(n, 1));
  },
};

// ------------------------------------------------------------------------------------------------
// The player
// ------------------------------------------------------------------------------------------------

function numbers(text) { return (text.match(/-?[0-9.]+(e[-+]?[0-9]+)?/g) || []).map(Number); }
function wrapDegrees(a) { return ((a + 540) % 360) - 180; }

export class Player {
  constructor(page, setup, shotPrefix) {
    this.page = page;
    this.setup = setup;
    this.shotPrefix = shotPrefix;
    this.fireFinger = null;
  }

  // Waits for the game to run `n` more frames (its main loop runs on the browser's animation frames).
  async frames(n) {
    await this.page.evaluate((count) => new Promise((resolve) => {
      const next = (left) => (left <= 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
      next(count);
    }), n);
  }

  async query(questions) {
    return this.page.evaluate((q) => (window.Module && Module.huntQuery ? Module.huntQuery(q) : ''), questions);
  }

  async waitFor(question, expected, timeout = 10000) {
    const until = Date.now() + timeout;
    let last = '';
    while (Date.now() < until) {
      last = (await this.query(question)).trim();
      if (last === expected) return;
      await sleep(100);
    }
    throw new Error(`waited ${timeout} ms for "${expected}"; the game says "${last}"`);
  }

  async shot(name) {
    const buffer = await this.page.screenshot({path: `${this.shotPrefix}-${name}.png`});
    return decodePng(Buffer.from(buffer));
  }

  designToScreen(x, y, anchor = 'stretch') {
    const r = placeOnScreen(x, y, 0, 0, anchor, this.setup.width, this.setup.height);
    return {x: r.x, y: r.y};
  }

  // --- Fingers and the mouse ---------------------------------------------------------------------

  // Each finger is a touch of its own (puppeteer's touch handles): Chromium takes a touch event's
  // points as the ones that change, so a finger lifted is named in its own touchEnd and the others
  // stay down, moved or not.
  async fingerDown(x, y) { return this.page.touchscreen.touchStart(x, y); }
  async fingerMove(finger, x, y) { await finger.move(x, y); }
  async fingerUp(finger) { await finger.end(); }

  // A tap with a finger, or a click with the mouse.
  async tapAt(x, y) {
    if (this.setup.touch) {
      const finger = await this.fingerDown(x, y);
      await sleep(60);
      await this.fingerUp(finger);
    } else {
      await this.page.mouse.move(x, y);
      await this.page.mouse.down();
      await sleep(60);
      await this.page.mouse.up();
    }
    await sleep(150);
  }

  // Taps the middle of the engine UI button at PATH, where its rectangle is drawn.
  async tapObject(objectPath) {
    const answer = await this.query(`print field ${objectPath} Button.rect\nprint field ${objectPath} Button.anchor`);
    const [rect, anchor] = answer.trim().split('\n').map(line => (line.split('=')[1] || '').trim());
    const [x, y, w, h] = numbers(rect || '');
    if (!(w > 0)) throw new Error(`no button drawn at ${objectPath}: ${answer}`);
    const p = this.designToScreen(x + w / 2, y + h / 2, anchor);
    await this.tapAt(p.x, p.y);
  }

  // --- The hunt ----------------------------------------------------------------------------------

  async checkHud() {
    const hud = await this.shot('hunt-scope-down');
    const d = (...r) => pixels.designRect(hud, ...r);
    if (!(pixels.bright(hud, d(540, 12, 200, 64, 'top')) > 0.02)) throw new Error('no countdown text at the top of the hunt');
    if (!(pixels.gold(hud, d(120, 12, 160, 56, 'top-left')) > 0.005)) throw new Error('no count of animals left at the top left');
    const cross = pixels.textureColour('Crosshair');
    if (!(pixels.share(hud, d(590, 350, 100, 100), (p) => pixels.near(p, cross, 60)) > 0.003))
      throw new Error('no crosshair at the centre with the scope down');
  }

  // The scope by its on-screen button with a finger; with the mouse, a click on the scene takes the
  // pointer (as in the window) and the right button raises the scope.
  async raiseScope() {
    if (this.setup.touch) {
      const scope = this.designToScreen(1040, 470, 'bottom-right');
      await this.tapAt(scope.x, scope.y);
    } else {
      this.mouseAt = {x: this.setup.width * 0.6, y: this.setup.height * 0.3};
      await this.page.mouse.move(this.mouseAt.x, this.mouseAt.y);
      await this.page.mouse.down();
      await this.page.mouse.up();
      await sleep(300);
      this.locked = await this.page.evaluate(() => !!document.pointerLockElement);
      await this.page.mouse.down({button: 'right'});
      await sleep(60);
      await this.page.mouse.up({button: 'right'});
    }
    await sleep(1600);  // the scope's zoom settles
    const img = await this.shot('hunt-scope-up');
    const rim = pixels.textureColour('ScopeView');
    for (const [x, y] of [[8, 400], [1271, 400], [640, 5], [640, 794]]) {
      const p = this.designToScreen(x, y);
      if (!pixels.near(pixels.at(img, p.x, p.y), rim, 60)) throw new Error(`the scope picture's rim is missing at (${x}, ${y})`);
    }
  }

  // Where the view looks and where the nearest animal stands: the degrees of yaw and pitch to turn
  // onto it, and its bearing (yaw from the world's north), so that its drift can be led.
  async aimError() {
    const answer = await this.query('print position Player/MainCamera\nprint rotation Player/MainCamera\nprint positions Enemy');
    const lines = answer.trim().split('\n');
    if (lines.length < 3) return null;
    const eye = numbers(lines[0].split('=')[1]), rot = numbers(lines[1].split('=')[1]);
    const all = numbers(lines[2].split('=')[1] || '');
    let best = null;
    for (let i = 0; i + 2 < all.length; i += 3) {
      const d = [all[i] - eye[0], all[i + 1] + 0.6 - eye[1], all[i + 2] - eye[2]];
      const flat = Math.hypot(d[0], d[2]);
      const bearing = Math.atan2(d[0], d[2]) * 180 / Math.PI;
      const yaw = wrapDegrees(bearing - rot[1]);
      const pitch = wrapDegrees(-Math.atan2(d[1], flat) * 180 / Math.PI - rot[0]);
      if (!best || Math.hypot(yaw, pitch) < Math.hypot(best.yaw, best.pitch)) best = {yaw, pitch, bearing};
    }
    return best;
  }

  // Turns the view by dragging: a finger on the look pad, or the mouse (locked: its travel; where the
  // browser refused the lock, dragging on the look pad as a finger does).
  async drag(dx, dy) {
    const steps = Math.max(1, Math.ceil(Math.hypot(dx, dy) / 40));
    const home = {x: this.setup.width * 0.72, y: this.setup.height * 0.3};
    if (this.setup.touch) {
      // Each finger event waits for the page's frame, so a finger moves in few long steps. Chromium
      // holds back a finger's first few pixels of travel (its touch slop), so a short drag first goes
      // out past them and then back to where it ends: the game counts the whole way from the touch.
      const fingerSteps = Math.max(1, Math.ceil(Math.hypot(dx, dy) / 120));
      const finger = await this.fingerDown(home.x, home.y);
      if (Math.hypot(dx, dy) < 40) await this.fingerMove(finger, home.x + 30, home.y + 30);
      for (let i = 1; i <= fingerSteps; ++i) await this.fingerMove(finger, home.x + dx * i / fingerSteps, home.y + dy * i / fingerSteps);
      await this.fingerUp(finger);
      return;
    }
    if (this.locked) {
      const from = this.mouseAt;
      for (let i = 1; i <= steps; ++i) await this.page.mouse.move(from.x + dx * i / steps, from.y + dy * i / steps);
      this.mouseAt = {x: from.x + dx, y: from.y + dy};
      return;
    }
    await this.page.mouse.move(home.x, home.y);
    await this.page.mouse.down();
    for (let i = 1; i <= steps; ++i) await this.page.mouse.move(home.x + dx * i / steps, home.y + dy * i / steps);
    await this.page.mouse.up();
  }

  // Fire held: a second finger on the fire button (the first may go on turning the view), or the
  // mouse's left button (locked), or a held click on the fire button.
  async holdFire(held) {
    if (this.setup.touch) {
      const fire = this.designToScreen(1150, 620, 'bottom-right');
      if (held && !this.fireFinger) this.fireFinger = await this.fingerDown(fire.x, fire.y);
      if (!held && this.fireFinger) {
        await this.fingerUp(this.fireFinger);
        this.fireFinger = null;
      }
      return;
    }
    if (held === !!this.mouseFiring) return;
    this.mouseFiring = held;
    if (!this.locked) await this.page.mouse.move(...Object.values(this.designToScreen(1150, 620, 'bottom-right')));
    if (held) await this.page.mouse.down();
    else await this.page.mouse.up();
  }

  // Every animal of the level: turn onto the nearest by dragging, leading it by its drift over one
  // turn of this loop (a slow page takes long between looking and turning), and hold fire while the
  // aim is on it, still turning after it, until none is left, within the level's own countdown (a
  // large screen draws slower, so the game's time runs slower than the test's); `timeout` only
  // bounds a page that stopped.
  async huntAll(timeout = 300000) {
    const until = Date.now() + timeout;
    let gain = 0.1;  // degrees per dragged pixel; learnt as it goes
    let changedChecked = false;
    let last = null;  // the sighting of the loop's previous turn
    while (Date.now() < until) {
      const answers = (await this.query('print count Enemy\nprint field @MasterChild MasterChild.Levelstime')).trim().split('\n');
      const [count, timeLeft] = answers.map((line) => numbers(line.split('=')[1] || '')[0]);
      if (count === 0) {
        await this.holdFire(false);
        return;
      }
      if (!(timeLeft > 0)) break;
      const error = await this.aimError();
      if (!error) {
        await sleep(100);
        continue;
      }
      // The same animal (it moved little) drifts at its bearing's rate; lead it by one turn of the loop.
      let lead = 0;
      if (last && Math.abs(wrapDegrees(error.bearing - last.bearing)) < 5)
        lead = Math.max(-4, Math.min(4, wrapDegrees(error.bearing - last.bearing)));
      last = error;
      const yaw = error.yaw + lead;
      const off = Math.hypot(yaw, error.pitch);
      if (off < 0.8 && !changedChecked) {
        changedChecked = true;
        await this.holdFire(false);
        await this.checkAnimalMoves();
        last = null;
        continue;
      }
      // The trigger repeats while held; an animal's body is wider than a degree out there.
      if (changedChecked) await this.holdFire(Math.hypot(error.yaw, error.pitch) < 1.2 || off < 0.8);
      if (off < 0.15) {
        await this.frames(2);
        continue;
      }
      const dx = Math.max(-300, Math.min(300, yaw / gain));
      const dy = Math.max(-200, Math.min(200, error.pitch / gain));
      await this.drag(dx, dy);
      await this.frames(2);
      const after = await this.aimError();
      // Learn the turn per pixel from what the drag did, the animal's own drift taken out.
      if (after && Math.abs(dx) > 15 && Math.abs(error.yaw) > 0.5) {
        const turned = wrapDegrees(after.bearing - error.bearing) - (after.yaw - error.yaw);
        if (turned * dx > 0) gain = Math.max(0.01, Math.min(1, 0.5 * gain + 0.5 * turned / dx));
      }
    }
    await this.holdFire(false);
    throw new Error('the animals were not all shot in time: ' +
                    (await this.query('print count Enemy\nprint field @MasterChild MasterChild.Levelstime')).trim());
  }

  // With an animal under the scope, the middle of the picture changes as it moves and breathes;
  // a picture without it would not (the view stands still).
  async checkAnimalMoves() {
    const a = await this.shot('animal-1');
    await sleep(700);
    const b = await this.shot('animal-2');
    const middle = pixels.designRect(a, 540, 300, 200, 200);
    this.animalChange = pixels.changed(a, b, middle);
    if (!(this.animalChange > 0.002)) throw new Error('the animal under the scope left the picture unchanged');
  }

  async checkNextPanel() {
    await sleep(300);
    const end = await this.shot('level-complete');
    const d = (...r) => pixels.designRect(end, ...r);
    if (!(pixels.gold(end, d(440, 215, 400, 70, 'center')) > 0.01)) throw new Error('the Next panel has no title');
    if (!(pixels.bright(end, d(490, 309, 300, 64, 'center')) > 0.01)) throw new Error('the Next panel has no Next button');
  }

  async expectLevels() {
    const answer = await this.query('print field *JLevel2 Button.interactable\nprint active *JLock2\n' +
                                    'print field *JLevel3 Button.interactable\nprint active *JLock3');
    const expected = 'field *JLevel2 Button.interactable = True\nactive *JLock2 = False\n' +
                     'field *JLevel3 Button.interactable = False\nactive *JLock3 = True';
    if (answer.trim() !== expected) throw new Error(`levels 2 and 3 are not as they should be:\n${answer}`);
  }
}
