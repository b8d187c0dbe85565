// Runs before the game's own code: the command line from the query string, the saved data
// folder from IndexedDB, trace lines to the page, and when saves are flushed.
'use strict';

var page = globalThis.swarmclimbPage;  // from index.html: the loading bar and the trace

// "?autoplay&levels=2&seed=7" is "--autoplay --levels 2 --seed 7".
Module.arguments = [];
for (const [key, value] of new URLSearchParams(location.search)) {
  Module.arguments.push('--' + key);
  if (value !== '') Module.arguments.push(value);
}
const traceAsked = Module.arguments.includes('--trace');
if (!traceAsked) Module.arguments.push('--trace', '/dev/trace');

Module.canvas = document.getElementById('canvas');
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.error(text);
Module.setStatus = (text) => page.status(text);
Module.onAbort = (what) => page.failed('the game stopped: ' + what);

const dataFolder = '/data';
const outboxFlushMs = 3000;

// Pushed, not assigned: the data loader has put its own step there.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  // Trace lines arrive on a device file, a write at a time (a line, or the start or end of one);
  // each whole line goes out at once.
  const decoder = new TextDecoder();
  let pending = '';
  const traceDevice = FS.makedev(64, 0);
  FS.registerDevice(traceDevice, {
    open(stream) { stream.seekable = false; },
    write(stream, buffer, offset, length) {
      pending += decoder.decode(buffer.subarray(offset, offset + length), { stream: true });
      for (let end; (end = pending.indexOf('\n')) >= 0; pending = pending.slice(end + 1)) page.traceLine(pending.slice(0, end));
      return length;
    },
  });
  FS.mkdev('/dev/trace', traceDevice);

  FS.mkdir(dataFolder);
  FS.mount(IDBFS, {}, dataFolder);
  addRunDependency('saved data');
  FS.syncfs(true, (error) => {
    if (error) console.error('swarmclimb: saved progress could not be read from IndexedDB:', error);
    removeRunDependency('saved data');
  });
});

// Saves: progress (the preferences, the profile) goes to IndexedDB right after the frame that
// wrote it; the outbox at most every few seconds, and whenever the page is hidden or left.
const saves = {
  seen: new Map(),      // file -> "mtime size" at the last look
  flushing: false,
  again: false,         // something changed while a flush was under way
  outboxDue: 0,         // when the outbox's change must be out, 0 if none is pending
  flushedAt: 0,
  flush() {
    if (this.flushing) { this.again = true; return; }
    this.flushing = true;
    this.outboxDue = 0;
    FS.syncfs(false, (error) => {
      this.flushing = false;
      this.flushedAt = performance.now();
      if (error) console.error('swarmclimb: saving to IndexedDB failed:', error);
      page.flushed(!error);
      if (this.again) { this.again = false; this.flush(); }
    });
  },
  // What changed since the last look: 'progress', 'outbox' or ''.
  look() {
    let changed = '';
    for (const name of FS.readdir(dataFolder)) {
      if (name === '.' || name === '..') continue;
      const path = dataFolder + '/' + name;
      let mark;
      try {
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) continue;
        mark = stat.mtime.getTime() + ' ' + stat.size;
      } catch (e) {
        continue;
      }
      if (this.seen.get(path) === mark) continue;
      this.seen.set(path, mark);
      if (name.startsWith('outbox.sqlite')) { if (!changed) changed = 'outbox'; }
      else changed = 'progress';
    }
    return changed;
  },
  afterFrame() {
    const changed = this.look();
    const now = performance.now();
    if (changed === 'outbox' && !this.outboxDue) this.outboxDue = now + outboxFlushMs;
    if (changed === 'progress' || (this.outboxDue && now >= this.outboxDue)) this.flush();
  },
};

let frames = 0;
let inFinale = false;
Module.frameDone = (ms, finale) => {
  if (frames++ === 0) {
    page.firstFrame();
    waitOrGo();  // loaded while sideways
  }
  if (finale) page.finaleFrame(ms, !inFinale);
  inFinale = finale;
  saves.afterFrame();
};
let over = false;  // the run has ended: there is no main loop left to pause or resume
Module.runOver = (status) => {
  over = true;
  saves.look();
  saves.flush();
  page.runOver(status);
};

// Hidden, or a phone held sideways (the page then asks for it upright): the game waits, its
// clock skipping the gap, and its sound with it. Leaving the page also flushes everything.
const turnMessage = document.getElementById('turn');
let waiting = false;  // the main loop is paused
function waitOrGo() {
  if (frames === 0 || over) return;
  const wait = document.hidden || (turnMessage !== null && getComputedStyle(turnMessage).display !== 'none');
  if (wait === waiting) return;
  waiting = wait;
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (wait) {
    Module.pauseMainLoop();
    if (audio) audio.suspend();
  } else {
    Module.resumeMainLoop();
    if (audio && page.touched) audio.resume();
  }
}
document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    saves.look();
    saves.flush();
  }
  waitOrGo();
});
addEventListener('resize', waitOrGo);
addEventListener('pagehide', () => { saves.look(); saves.flush(); });

// Browsers start sound only after the player's first touch, click or key.
const unlockAudio = () => {
  page.touched = true;
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state !== 'running') audio.resume();
};
for (const type of ['touchend', 'mousedown', 'keydown'])
  addEventListener(type, unlockAudio, {capture: true});
