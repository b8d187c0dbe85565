// The browser build end to end: loading, touch play, the bot, saves across reloads, drawing.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { canvasPoint, launch, pageDir, phonePage, serve, sleep, touch, traceLine, waitFirstFrame } from './browser.mjs';

let server;
let chromium;
const shots = join(pageDir, '..', 'e2e');  // screenshots to look at
before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serve();
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  server?.stop();
});

const isScene = (name) => (line) => line.type === 'scene' && line.name === name;

// Share of pixels that differ clearly from the most common colour: 0 for a blank frame.
async function busyShare(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = (px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return 1 - Math.max(...counts.values()) / (px.length / 4);
  }, Buffer.from(png).toString('base64'));
}

async function openLevel1(url) {
  const session = await phonePage(chromium.browser);
  await session.page.goto(url);
  await waitFirstFrame(session);
  await traceLine(session.page, isScene('level1'));
  return session;
}

async function tap(session, fx, fy) {
  const point = await canvasPoint(session.page, fx, fy);
  await touch(session.cdp, 'touchStart', point);
  await sleep(60);
  await touch(session.cdp, 'touchEnd', point);
}

// Level 1's first gates: "-2" on the left of the screen, "+5" on the right; the crowd starts as one.
test('a touch on PLAY starts level 1, a held touch climbs and a drag steers to either gate', async () => {
  for (const [side, dx, count] of [['left', -0.25, 0], ['right', 0.25, 6]]) {
    const session = await openLevel1(server.address);
    const { page, cdp } = session;
    await sleep(300);
    await tap(session, 0.5, 0.625);  // PLAY, below the middle
    await sleep(300);
    // Hold low on the screen, drag sideways, keep holding until the crowd meets the first gates.
    const start = await canvasPoint(page, 0.5, 0.85);
    const width = (await (await page.$('#canvas')).boundingBox()).width;
    await touch(cdp, 'touchStart', start);
    for (let i = 1; i <= 10; ++i) {
      await sleep(40);
      await touch(cdp, 'touchMove', { x: start.x + dx * width * i / 10, y: start.y });
    }
    let shot;
    if (side === 'left') {
      await sleep(1500);
      shot = await page.screenshot({ type: 'png' });
    }
    const gate = await traceLine(page, (line) => line.type === 'crowd' && line.count !== 1 && line.time > 1, 30000);
    await touch(cdp, 'touchEnd', start);
    assert.equal(gate.count, count, `a drag to the ${side} takes the crowd of one through that side's gate`);
    if (shot) {
      writeFileSync(join(shots, 'climb.png'), shot);
      assert.ok(await busyShare(page, shot) > 0.05, 'the climb is drawn (see build-web/game/e2e/climb.png)');
    }
    await session.context.close();
  }
});

test('a browser without WebAssembly SIMD is told so and downloads nothing more', async () => {
  const session = await phonePage(chromium.browser);
  const { page } = session;
  await page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
  const fetched = [];
  page.on('request', (request) => fetched.push(request.url()));
  await page.goto(server.address);
  await page.waitForFunction(() => /too old/.test(document.getElementById('message').textContent), { timeout: 10000, polling: 50 });
  const [left, right, width] = await page.evaluate(() => {
    const box = document.getElementById('message').getBoundingClientRect();
    return [box.left, box.right, window.innerWidth];
  });
  assert.ok(left >= 16 && right <= width - 16, `the message keeps off the screen's edges: ${left}..${right} of ${width}`);
  await sleep(500);
  assert.ok(!fetched.some((url) => /\.(wasm|data)$/.test(url)), `nothing but the page and its script: ${fetched.join(' ')}`);
  assert.equal(await page.evaluate(() => window.swarmclimb.firstFrameAt), null);
  await session.context.close();
});

test('the bot wins level 1, the pass panel shows, and reloads resume at level 2 with the outbox kept', async () => {
  const session = await openLevel1(server.address + '?autoplay&levels=2');
  const { page } = session;
  const outcome = await traceLine(page, (line) => line.type === 'outcome', 300000);
  assert.deepEqual([outcome.result, outcome.level_index], ['pass', 0]);
  const finale = await page.evaluate(() => window.swarmclimb.finaleFrameMs);
  assert.ok(finale.length > 60 && finale.every((ms) => ms >= 0 && ms < 1000),
    `each frame of the boss fight was timed (${finale.length} frames: ${finale.slice(0, 5).join(', ')}...)`);
  await sleep(500);
  const panel = await page.screenshot({ type: 'png' });
  writeFileSync(join(shots, 'pass.png'), panel);
  assert.ok(await busyShare(page, panel) > 0.05, 'the pass panel is drawn (see build-web/game/e2e/pass.png)');

  // Choosing the next level saves LEVEL_INDEX; the frame after it flushes it to IndexedDB.
  const level2 = await traceLine(page, isScene('level2'), 30000);
  await page.waitForFunction((at) => window.swarmclimb.flushedAt >= at, { timeout: 5000, polling: 50 }, level2.page_ms);

  await page.goto(server.address);  // leaving the page also flushes the outbox
  await waitFirstFrame(session);
  const resumed = await traceLine(page, (line) => line.type === 'scene' && line.build_index > 0);
  assert.equal(resumed.name, 'level2', 'a reload resumes at level 2');

  session.consoleLines.length = 0;
  await page.goto(server.address + '?outbox');
  await page.waitForFunction(() => window.swarmclimb.status !== null, { timeout: 30000, polling: 100 });
  const outbox = session.consoleLines.join('\n');
  assert.match(outbox, /Level Start/, 'the outbox survived the reloads');
  await session.context.close();
});

// A phone held sideways is asked to turn upright, over the game, and its touches stay off the
// game, which waits meanwhile; upright again, the message goes and the game goes on. A desktop
// window keeps its column.
test('a phone turned sideways is asked to turn upright', async () => {
  const session = await openLevel1(server.address);
  const { page } = session;
  await page.evaluate(() => {
    const done = Module.frameDone;
    window.framesSeen = 0;
    Module.frameDone = (...args) => { ++window.framesSeen; done(...args); };
  });
  const framesIn = async (ms) => {
    const before = await page.evaluate(() => window.framesSeen);
    await sleep(ms);
    return (await page.evaluate(() => window.framesSeen)) - before;
  };
  const turnShown = () => page.evaluate(() => {
    const turn = document.getElementById('turn');
    const box = turn.getBoundingClientRect();
    const atCentre = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    return getComputedStyle(turn).display !== 'none' && box.width >= innerWidth && box.height >= innerHeight &&
      turn.contains(atCentre) && /upright/.test(turn.textContent);
  });
  assert.equal(await turnShown(), false, 'upright: the game');
  await page.setViewport({ width: 740, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true });
  await sleep(300);
  assert.equal(await turnShown(), true, 'sideways: the message covers the game');
  assert.equal(await framesIn(500), 0, 'sideways: the game waits');
  writeFileSync(join(shots, 'sideways.png'), await page.screenshot({ type: 'png' }));
  await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await sleep(300);
  assert.equal(await turnShown(), false, 'upright again: the game');
  assert.ok(await framesIn(500) > 0, 'upright again: the game goes on');
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false });
  await sleep(300);
  assert.equal(await turnShown(), false, 'a desktop window: the column');
  await session.context.close();
});

// A phone whose screen reaches under a notch and a home bar: the game keeps out of both, so the
// level's top strip and the buttons near the bottom stay in sight; without them it fills the screen.
test('the game keeps out of a notch and a home bar', async () => {
  const session = await openLevel1(server.address);
  const { page, cdp } = session;
  const box = async () => (await page.$('#canvas')).boundingBox();
  assert.deepEqual(await box(), { x: 0, y: 0, width: 360, height: 640 }, 'no insets: the whole screen');
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  await sleep(300);
  const inset = await box();
  assert.equal(inset.y, 47, 'below the notch');
  assert.equal(inset.y + inset.height, 640 - 34, 'above the home bar');
  assert.ok(inset.x >= 0 && inset.x + inset.width <= 360, 'as wide as the screen at most');
  writeFileSync(join(shots, 'notch.png'), await page.screenshot({ type: 'png' }));
  await session.context.close();
});
