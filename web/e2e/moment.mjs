// A phone's frame budget: level 4 played by the bot in headless chromium with the CPU slowed
// 4x through the DevTools protocol (a mid-range phone), and the main-thread time of each frame
// from the crowd reaching the top to the outcome, as the page measures it. The median and the
// 99th percentile over every such frame of RUNS plays: moment.mjs [RUNS [SLOWDOWN]]
// Prints {"median_ms", "p99_ms", "frames", "runs"}; on a failure {"error"} and exits 1.
import { launch, phonePage, serve, traceLine, waitFirstFrame } from './browser.mjs';

const runs = Number(process.argv[2] || 3);
const throttling = Number(process.argv[3] || 4);  // how many times slower than this machine
const playMs = 300000;  // the level lasts about a minute; far beyond it the run is stuck

// Nearest rank, as the native benchmark of the same moment takes it.
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.round(p / 100 * (sorted.length - 1))];
}

async function playLevelFour(browser, address) {
  // The page steps by a fixed 1/60 s a frame, so each frame is one of a 60 fps phone's (and
  // the very frame the native benchmark times) however slowly the software rasteriser shows
  // them; that rasteriser is not what is measured, so it gets a pixel per CSS pixel.
  const session = await phonePage(browser, { deviceScaleFactor: 1 });
  const { page, context } = session;
  try {
    await page.emulateCPUThrottling(throttling);
    await page.goto(address + '?level=scenes/level4.json&autoplay&levels=1&fixed-step');
    await waitFirstFrame(session);
    const exit = await traceLine(page, (line) => line.type === 'exit', playMs);
    if (exit.status !== 0) throw new Error(`the level 4 run ended with status ${exit.status}:\n` + session.consoleLines.join('\n'));
    const frameMs = await page.evaluate(() => window.swarmclimb.finaleFrameMs);
    if (frameMs.length === 0) throw new Error('the crowd never reached the top of level 4:\n' + session.consoleLines.join('\n'));
    return frameMs;
  } finally {
    await context.close();
  }
}

let server, chromium;
try {
  server = await serve();
  chromium = await launch();
  const all = [];
  const perRun = [];
  for (let i = 0; i < runs; ++i) {
    const frameMs = await playLevelFour(chromium.browser, server.address);
    all.push(...frameMs);
    perRun.push({ frames: frameMs.length, median_ms: percentile(frameMs, 50), p99_ms: percentile(frameMs, 99) });
  }
  console.log(JSON.stringify({ median_ms: percentile(all, 50), p99_ms: percentile(all, 99), frames: all.length, runs: perRun }));
} catch (error) {
  console.log(JSON.stringify({ error: String(error.message || error).split('\n')[0] }));
  console.error(error);
  process.exitCode = 1;
} finally {
  await chromium?.close();
  server?.stop();
}
