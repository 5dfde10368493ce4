// Measures the page against its goals, in headless Chromium on this machine:
//   the wasm's size, plain and gzipped (and the JavaScript's), the chart's and that of the
//   program with the data-file readers, which the page loads only when given a file;
//   from navigation to the complete first picture on the canvas, over fresh loads;
//   script time per pull-out frame (the renderer's script time over a pull-out out and
//   back, twelve frames, divided by twelve: the tones and the legend's redraw included),
//   the run's first pull-out apart from a later one;
//   idle cost with the page open: the renderer's busy time, and the CPU time of all of
//   Chromium's processes beside the same for a blank page;
//   on a phone (touch, 390 x 844): from a tap on a slice (the finger's pointerdown) to the
//   pull-out's first frame put on the canvas, and to the browser's next animation frame
//   after it, when that picture is on screen.
//
//   node bench/web_goals.mjs PAGE_DIR        (PAGE_DIR: the WebAssembly build's bin/)
//
// Needs chromium and tests/programs/web's playwright-core (npm ci there), as the browser test does.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { serve } from '../scripts/serve.mjs';
import { cellmiddle, findchromium, launch, loadplaywright, pagepoint, slicepoint } from
  '../tests/programs/web/chart.mjs';

const pagedir = process.argv[2];
const loads = Number(process.env.LOADS ?? 10);
const taps = Number(process.env.TAPS ?? 10);
const idleseconds = Number(process.env.IDLE_SECONDS ?? 10);
const chromium = findchromium();
const playwright = await loadplaywright();
if (!pagedir || !chromium || !playwright) {
  console.error('usage: node bench/web_goals.mjs PAGE_DIR (with chromium and tests/programs/web/node_modules)');
  process.exit(2);
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
for (const name of ['piechart.wasm', 'piechart.js', 'piechart-data.wasm', 'piechart-data.js']) {
  const bytes = readFileSync(join(pagedir, name));
  console.log(`${name}: ${kb(bytes.length)}, gzipped ${kb(gzipSync(bytes, { level: 9 }).length)}`);
}

const server = await serve(pagedir);
const browser = await launch(playwright, chromium);
const page = await browser.context.newPage();
const metric = async (cdp, name) =>
  (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;

// The first picture is complete when it is first shown after the pointer starts.
const firstpicture = () => page.waitForFunction(() => {
  const log = window.piechart?.log ?? [];
  const start = log.findIndex((e) => e.event === 'mouseenter');
  const shown = start < 0 ? undefined : log.slice(start).find((e) => e.event === 'show');
  return shown?.t;
});
const times = [];
for (let i = 0; i < loads; ++i) {
  await page.goto(server.url);
  times.push(await (await firstpicture()).jsonValue());
}
times.sort((a, b) => a - b);
console.log(`navigation to the first picture: median ${times[times.length >> 1].toFixed(1)} ms, ` +
  `fastest ${times[0].toFixed(1)} ms, slowest ${times[times.length - 1].toFixed(1)} ms (${loads} loads)`);

// A pull-out of the largest slice, out and back: its script time over its frames. The
// run's first is the first time its code runs (and the first press would make the
// AudioContext, were the page not idle since its first picture), so it is given apart.
const cdp = await page.context().newCDPSession(page);
await cdp.send('Performance.enable');
const at = await pagepoint(page, slicepoint(0));
await page.mouse.move(at.x, at.y);
await page.waitForTimeout(300);
const count = (event) => page.evaluate((event) =>
  window.piechart.log.filter((e) => e.event === event).length, event);
async function pullout(label) {
  const frames = (await page.evaluate(() =>
    window.piechart.log.filter((e) => e.event.startsWith('frame ')).length));
  const tones = await count('sound 700');
  const script = await metric(cdp, 'ScriptDuration');
  for (let press = 1; press <= 2; ++press) {
    await page.mouse.down();
    await page.mouse.up();
    // Asked every 100 ms, not at every animation frame: the asking is script time too.
    await page.waitForFunction((n) =>
      window.piechart.log.filter((e) => e.event === 'sound 700').length === n, tones + press,
    { polling: 100 });
    await page.waitForTimeout(200);
  }
  const ms = ((await metric(cdp, 'ScriptDuration')) - script) * 1000;
  const drawn = (await page.evaluate(() =>
    window.piechart.log.filter((e) => e.event.startsWith('frame ')).length)) - frames;
  console.log(`script time per pull-out frame, ${label}: ${(ms / drawn).toFixed(2)} ms ` +
    `(${ms.toFixed(1)} ms over ${drawn} frames)`);
}
await pullout('the first pull-out');
await pullout('a later pull-out');
await page.waitForTimeout(1500);  // the audio rests

// Idle: the pointer resting on the pie, nothing moving.
function chromiumcpu() {
  const ticks = new Map(), parents = new Map();
  let root = 0;
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(pid, fields[1]);
      ticks.set(pid, Number(fields[11]) + Number(fields[12]));
      if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(browser.profile) && !root) root = pid;
    } catch {}
  }
  const inside = (pid) => pid === root || (parents.has(pid) && pid !== '1' && inside(parents.get(pid)));
  let total = 0;
  for (const [pid, t] of ticks) if (root && inside(pid)) total += t;
  return total / 100;  // USER_HZ
}
async function idle(label) {
  const busy = await metric(cdp, 'TaskDuration');
  const cpu = chromiumcpu();
  await page.waitForTimeout(idleseconds * 1000);
  const renderer = ((await metric(cdp, 'TaskDuration')) - busy) / idleseconds * 100;
  const all = (chromiumcpu() - cpu) / idleseconds * 100;
  console.log(`idle, ${label}: renderer busy ${renderer.toFixed(2)} % of a core, ` +
    `all of Chromium ${all.toFixed(2)} % (${idleseconds} s)`);
}
await idle('the page open');
await page.goto('about:blank');
await idle('a blank page');

await browser.close();

// Taps on a phone: each pulls the largest slice out, and a second tap sends it back.
const phone = await launch(playwright, chromium, { viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const touchpage = await phone.context.newPage();
await touchpage.addInitScript(() => {
  window.taps = [];
  window.addEventListener('pointerdown', (e) => window.taps.push(e.timeStamp), true);
  window.drawn = [];  // the animation frame after each picture put on the canvas
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const n = window.drawn.length;
    window.drawn.push(null);
    requestAnimationFrame(() => { window.drawn[n] = performance.now(); });
    return put.apply(this, args);
  };
});
await touchpage.goto(server.url);
await touchpage.waitForFunction(() => window.piechart.log.some((e) => e.event === 'mouseenter'));
await touchpage.waitForTimeout(300);
const spot = await cellmiddle(touchpage, slicepoint(0));
const toput = [], toscreen = [];
for (let i = 0; i < taps; ++i) {
  const since = await touchpage.evaluate(() => window.piechart.log.length);
  await touchpage.touchscreen.tap(spot.x, spot.y);
  await touchpage.waitForFunction((since) =>
    window.piechart.log.slice(since).filter((e) => e.event === 'nosound').length > 0, since);
  const [tap, put, screen] = await touchpage.evaluate((since) => {
    const log = window.piechart.log;
    const frame = log.findIndex((e, j) => j >= since && e.event.startsWith('frame '));
    const shown = log.findIndex((e, j) => j > frame && e.event === 'show');
    const puts = log.slice(0, shown + 1).filter((e) => e.event === 'show').length;
    return [window.taps[window.taps.length - 1], log[shown].t, window.drawn[puts - 1]];
  }, since);
  toput.push(put - tap);
  toscreen.push(screen - tap);
  await touchpage.waitForTimeout(300);
}
const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
console.log(`a tap to the pull-out's first frame: on the canvas, median ${median(toput).toFixed(1)} ms ` +
  `(${Math.min(...toput).toFixed(1)} to ${Math.max(...toput).toFixed(1)}); on screen, median ` +
  `${median(toscreen).toFixed(1)} ms (${Math.min(...toscreen).toFixed(1)} to ` +
  `${Math.max(...toscreen).toFixed(1)}) (${taps} taps, out and back alike)`);
await phone.close();
server.close();
