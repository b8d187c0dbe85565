// Debian's chromium, headless, with the page served by web/serve.py: the pieces every browser
// test of the page shares.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const root = new URL('../..', import.meta.url).pathname;
export const pageDir = process.env.SWARMCLIMB_PAGE || join(root, 'build-web/game/page');

// A static server on a free port; resolves to its address once it listens.
export async function serve() {
  const server = spawn('python3', [join(root, 'web/serve.py'), pageDir, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error('the page server stopped: ' + code)));
  });
  return { address, stop: () => server.kill() };
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'swarmclimb-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: false, args, protocolTimeout: 120000 });
  return { browser, close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

// A phone-shaped page in its own context (its own IndexedDB), with console lines kept.
// `deviceScaleFactor` 1 gives the software rasteriser a quarter of the pixels to fill.
export async function phonePage(browser, { deviceScaleFactor = 2 } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor, isMobile: true, hasTouch: true });
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(message.text()));
  page.on('pageerror', (error) => consoleLines.push('page error: ' + error.message));
  const cdp = await page.createCDPSession();
  return { page, context, cdp, consoleLines };
}

// Waits until the page's trace holds a line that `match` accepts; returns it. Polled from here:
// one long wait inside the page would outlast the protocol's own time limit.
export async function traceLine(page, match, timeout = 60000) {
  const until = Date.now() + timeout;
  for (let seen = 0; ;) {
    const lines = await page.evaluate((from) => (window.swarmclimb ? window.swarmclimb.trace.slice(from) : []), seen);
    const hit = lines.find((line) => match(line));
    if (hit) return hit;
    seen += lines.length;
    if (Date.now() > until) throw new Error(`no trace line for ${match} within ${timeout} ms`);
    await sleep(100);
  }
}

// The first frame drawn; a run that ends before it fails at once, with the page's console.
export async function waitFirstFrame(session) {
  await session.page.waitForFunction(() => window.swarmclimb && (window.swarmclimb.firstFrameAt !== null || window.swarmclimb.status !== null), { timeout: 60000, polling: 100 });
  const drawn = await session.page.evaluate(() => window.swarmclimb.firstFrameAt !== null);
  if (!drawn) throw new Error('the game ended before its first frame:\n' + session.consoleLines.join('\n'));
}

// Touches through the DevTools protocol, at fractions of the canvas (0..1 from its top-left).
export async function canvasPoint(page, fx, fy) {
  const box = await (await page.$('#canvas')).boundingBox();
  return { x: box.x + fx * box.width, y: box.y + fy * box.height };
}

export async function touch(cdp, type, point) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
