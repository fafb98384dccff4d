// Headless Chromium (Debian's) through puppeteer-core, and the built page served on a free port: what
// the page's tests and bench share.
import {execSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {serve} from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../..');
export const siteDir = process.env.HUNT_SITE || path.join(sourceDir, 'build-web/site');

// Skips the test file (exit 77, which CTest counts as skipped) when the page is not built.
export function requireSite() {
  if (!fs.existsSync(path.join(siteDir, 'hunt.js'))) {
    console.log(`# skipped: no page in ${siteDir} (./play web builds it)`);
    process.exit(77);
  }
}

export function chromiumPath() {
  if (process.env.HUNT_CHROMIUM) return process.env.HUNT_CHROMIUM;
  return execSync('command -v chromium', {shell: '/bin/sh'}).toString().trim();
}

// WebGL2 through SwiftShader, no network of the browser's own, and no sandbox only where it cannot
// run (as root). The screen is as large as the largest phone the tests emulate: the page goes
// fullscreen on its first tap, and headless Chromium then takes touches only inside its screen
// (800 x 600 unless told), dropping every finger's moves beyond it.
export async function launchBrowser() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
    '--disable-sync', '--disable-extensions', '--no-first-run', '--no-default-browser-check',
    '--metrics-recording-only', '--disable-features=Translate,MediaRouter,OptimizationHints',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--screen-info={2400x1080}',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromiumPath(), headless: true, args, protocolTimeout: 240000});
}

// One browser and one server of the site for a test file: `const env = useBrowser();` then
// env.browser and env.url inside the tests.
export function useBrowser(hooks) {
  const env = {browser: null, url: '', server: null};
  hooks.before(async () => {
    env.browser = await launchBrowser();
    const site = await startSite();
    env.server = site.server;
    env.url = site.url;
  });
  hooks.after(async () => {
    await env.browser?.close();
    env.server?.close();
  });
  return env;
}

export async function startSite() {
  const server = await serve(siteDir, {host: '127.0.0.1', port: 0});
  return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

// A page in a browser context of its own (fresh storage) at `viewport`, its console recorded.
export async function freshPage(env, viewport) {
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  const console = recordConsole(page);
  await page.setViewport(viewport);
  return {context, page, console};
}

// Collects the page's console, in order: {type, text}.
export function recordConsole(page) {
  const lines = [];
  page.on('console', (message) => lines.push({type: message.type(), text: message.text()}));
  page.on('pageerror', (error) => lines.push({type: 'pageerror', text: String(error)}));
  return lines;
}

// Waits until the page's title says the script ended; its exit code.
export async function scriptExit(page, timeout = 180000) {
  await page.waitForFunction(() => document.title.startsWith('hunt: exit '), {timeout, polling: 100});
  return Number((await page.title()).slice('hunt: exit '.length));
}
