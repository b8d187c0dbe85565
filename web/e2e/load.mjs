// Load time of the page in headless chromium: from navigation to the first frame of level 1,
// in milliseconds, the best of RUNS fresh loads (no cache, no service worker): load.mjs [RUNS]
import { launch, phonePage, serve, traceLine } from './browser.mjs';

const runs = Number(process.argv[2] || 3);
const server = await serve();
const chromium = await launch();
const times = [];
try {
  for (let i = 0; i < runs; ++i) {
    const { page, context } = await phonePage(chromium.browser);
    await page.setCacheEnabled(false);
    await page.goto(server.address);
    const level1 = await traceLine(page, (line) => line.type === 'scene' && line.name === 'level1');
    // The frame that loaded the level, drawn: the next animation frame.
    const shown = await page.evaluate((at) => new Promise((resolve) => requestAnimationFrame(() => resolve(Math.max(at, performance.now())))), level1.page_ms);
    times.push(shown);
    await context.close();
  }
} finally {
  await chromium.close();
  server.stop();
}
console.log(JSON.stringify({ best_ms: Math.min(...times), all_ms: times }));
