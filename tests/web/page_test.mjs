// The page in headless Chromium against the headless runner: the same session played in
// both, the canvas's pixels read and compared with the runner's shots, every pixel.
//
//   node page_test.mjs PAGE_DIR RUNNER FONT
//
// PAGE_DIR is the WebAssembly build's bin folder, RUNNER piechart-headless, FONT 8x16.rk.
// Without the page, Chromium or playwright-core (npm ci here) it is skipped with status
// 77, unless PIECHART_WEB_TEST_REQUIRED is set: then that is a failure.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';

import { serve } from '../../scripts/serve.mjs';
import { background, closebox, difference, events, findchromium, launch, loadplaywright,
  pagepoint, readcanvas, runheadless, slicepoint, slices } from './chart.mjs';

const [pagedir, runner, font] = process.argv.slice(2).map((path) => resolve(path));
const chromium = findchromium();
const playwright = await loadplaywright();
const missing = [
  [pagedir && existsSync(join(pagedir, 'index.html')) && existsSync(join(pagedir, 'piechart.wasm')),
    `the web build's page (${pagedir}/index.html, piechart.wasm)`],
  [runner && existsSync(runner), 'piechart-headless'],
  [font && existsSync(font), '8x16.rk'],
  [chromium, 'chromium (PATH or PIECHART_CHROMIUM)'],
  [playwright, 'playwright-core (npm ci in tests/web)'],
].filter(([ok]) => !ok).map(([, what]) => what);
if (missing.length > 0) {
  const required = Boolean(process.env.PIECHART_WEB_TEST_REQUIRED);
  console.log(`${required ? 'failed' : 'skipped'}: missing ${missing.join(', ')}`);
  process.exit(required ? 1 : 77);
}

// One session for the runner and the page alike: each step is a runner command list and
// the shot the picture must then show.
const move = ({ x, y }) => `move ${x} ${y}\npolls 2\n`;
const steps = [{ name: 'first', script: '' }];
for (let i = 0; i < slices; ++i) {
  steps.push({ name: `off${i}`, script: move(background), at: background });
  steps.push({ name: `hover${i}`, script: move(slicepoint(i)), at: slicepoint(i) });
}
steps.push({ name: 'offlast', script: move(background), at: background });
steps.push({ name: 'onlargest', script: move(slicepoint(0)), at: slicepoint(0) });
steps.push({ name: 'out', script: 'press\npolls 1\nrelease\npolls 10\n', press: true });
steps.push({ name: 'back', script: 'press\npolls 1\nrelease\npolls 2\n', press: true });
const script = steps.map((s) => s.script + `shot ${s.name}.png\n`).join('') + 'key 27\n';
const expected = runheadless(runner, font, script);

let browser, page, server;
before(async () => {
  assert.equal(expected.status, 0, 'the runner ends its session with status 0');
  server = await serve(pagedir);
  browser = await launch(playwright, chromium);
  page = await browser.context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  // What reaches WebAudio: each oscillator's start (type and frequency) and stop.
  await page.addInitScript(() => {
    window.tones = [];
    const { start, stop } = OscillatorNode.prototype;
    OscillatorNode.prototype.start = function (...args) {
      window.tones.push(`start ${this.type} ${this.frequency.value}`);
      return start.apply(this, args);
    };
    OscillatorNode.prototype.stop = function (...args) {
      window.tones.push('stop');
      return stop.apply(this, args);
    };
  });
  await page.goto(server.url);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Waits until the canvas shows the runner's shot; fails with what differs if it does not
// within a few seconds.
async function shows(name, context = name) {
  const want = expected.shots.get(`${name}.png`);
  let last;
  for (const until = Date.now() + 5000; Date.now() < until;) {
    last = difference(await readcanvas(page), want);
    if (last.count === 0) return;
    await page.waitForTimeout(20);
  }
  assert.fail(`${context}: ${last.count} pixels differ from the runner's ${name}.png, ${last.first}`);
}

async function pointerto(point) {
  const p = await pagepoint(page, point);
  await page.mouse.move(p.x, p.y);
}

async function press() {
  await page.mouse.down();
  await page.mouse.up();
}

test('the first picture is the runner\'s, every pixel', async () => {
  await shows('first');
});

test('resting on each slice shows its bar as the runner does', async () => {
  for (const step of steps.filter((s) => /^(off|hover)\d/.test(s.name))) {
    await pointerto(step.at);
    await shows(step.name);
  }
});

test('a press pulls the slice out in frames about 40 ms apart and holds it as the runner does', async () => {
  await pointerto(background);
  await shows('offlast');
  await pointerto(slicepoint(0));
  await shows('onlargest');
  await press();
  await shows('out');
  const frames = (await page.evaluate(() => window.piechart.log))
    .filter((e) => e.event.startsWith('frame '));
  assert.deepEqual(frames.map((e) => e.event), [1, 2, 3, 4, 5, 6].map((n) => `frame ${n}`));
  // Each frame is held 40 ms before the next is drawn; the upper bound only catches a
  // hold gone wrong, not a slow machine.
  for (let i = 1; i < frames.length; ++i) {
    const apart = frames[i].t - frames[i - 1].t;
    assert.ok(apart >= 39 && apart < 250, `frames ${i} and ${i + 1} are ${apart.toFixed(1)} ms apart`);
  }
});

test('a second press slides it back to the runner\'s picture', async () => {
  await press();
  await shows('back');
});

test('Esc ends the program with status 0 and the same events as the runner, tones included', async () => {
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.piechart.status !== null, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.piechart.status), 0);
  const log = await events(page);
  assert.deepEqual(log.slice(-7),
    ['getch 27', 'sound 700', 'delay 40', 'nosound', 'mouseexit', 'videomodeset 3', 'exit 0']);
  assert.deepEqual(log, expected.log);
  // The tones since the first press made the AudioContext: the pull-out's two and the
  // last one, each a 700 Hz square wave switched on and off.
  assert.deepEqual(await page.evaluate(() => window.tones),
    Array(3).fill(['start square 700', 'stop']).flat());
  assert.match(await page.textContent('#message'), /ended/);
  assert.ok(await page.isVisible('#again'));
});

test('started again on a canvas scaled by CSS, the pointer still hits the right slice', async () => {
  await page.click('#again');
  await page.waitForFunction(() => window.piechart.runs === 2 && window.piechart.log.length > 2);
  await shows('first', 'the second run');
  // Not a whole multiple of 640 x 480, and not the page's own size.
  await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    canvas.style.width = '900px';
    canvas.style.height = '675px';
  });
  for (const i of [3, 6]) {
    await pointerto(background);
    await shows(`off${i}`, 'on the scaled canvas');
    await pointerto(slicepoint(i));
    await shows(`hover${i}`, 'on the scaled canvas');
  }
});

test('a press in the close box ends the second run with status 0', async () => {
  await pointerto(closebox);
  await press();
  await page.waitForFunction(() => window.piechart.status !== null, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.piechart.status), 0);
  assert.deepEqual((await events(page)).slice(-6),
    ['sound 700', 'delay 40', 'nosound', 'mouseexit', 'videomodeset 3', 'exit 0']);
});
