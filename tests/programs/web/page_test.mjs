// The page in headless Chromium against the headless runner: the same session played in
// both, the canvas's pixels read and compared with the runner's shots, every pixel.
//
//   node page_test.mjs PAGE_DIR RUNNER FONT
//
// PAGE_DIR is the WebAssembly build's bin folder, RUNNER piechart-headless, FONT 8x16.rk.
// Without the page, Chromium or playwright-core (npm ci here) it is skipped with status
// 77, unless PIECHART_WEB_TEST_REQUIRED is set: then that is a failure.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import util from 'node:util';

import { serve } from '../../../scripts/serve.mjs';
import { background, builtintitle, cellmiddle, closebox, difference, events, findchromium, launch,
  loadplaywright, pagepoint, picturehash, readcanvas, readpng, recordpictures, runheadless,
  slicenames, slicepoint, slices, slicevalues } from './chart.mjs';

const [pagedir, runner, font] = process.argv.slice(2).map((path) => resolve(path));
const chromium = findchromium();
const playwright = await loadplaywright();
const missing = [
  [pagedir && existsSync(join(pagedir, 'index.html')) && existsSync(join(pagedir, 'piechart.wasm')),
    `the web build's page (${pagedir}/index.html, piechart.wasm)`],
  [runner && existsSync(runner), 'piechart-headless'],
  [font && existsSync(font), '8x16.rk'],
  [chromium, 'chromium (PATH or PIECHART_CHROMIUM)'],
  [playwright, 'playwright-core (npm ci in tests/programs/web)'],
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

// The session a finger plays: a tap on a slice is the pointer put there, a poll, then the
// press; it pulls the slice out, and a second tap slides it back. Then two fingers at once,
// the first on the background, and a tap on the close box.
const tapped = (i) => `move ${slicepoint(i).x} ${slicepoint(i).y}\npolls 2\nshot thover${i}.png\n` +
  `press\npolls 1\nrelease\npolls 10\nshot tout${i}.png\n` +
  `press\npolls 1\nrelease\npolls 2\nshot tback${i}.png\n`;
const touchscript = Array.from({ length: slices }, (_, i) => tapped(i)).join('') +
  `move ${background.x} ${background.y}\npolls 1\npress\npolls 1\nrelease\npolls 2\n` +
  `shot tfingers.png\nmove ${closebox.x} ${closebox.y}\npolls 1\npress\n`;
const touched = runheadless(runner, font, touchscript);

// Data files: the README's examples, one dropped on the page and one picked, and a file the
// program refuses.
const docs = join(dirname(fileURLToPath(import.meta.url)), '../../../docs');
const datafiles = ['budget-en.csv', 'budget-ru.json'].map((name) =>
  ({ name, bytes: readFileSync(join(docs, name)) }));
const datashots = datafiles.map((file) => runheadless(runner, font, 'shot first.png\nkey 27\n', file));
const badfile = { name: 'bad.csv', bytes: Buffer.from('Item,Tons\nRent,950\nFood,lots\n') };
const badrun = runheadless(runner, font, 'key 27\n', badfile);
// A file the chart takes a while to read (the longest the page reads, spaces but for a
// small data set), given just before a small one.
const bigfile = { name: 'big.json',
  bytes: Buffer.from(datafiles[1].bytes.toString().replace('{', '{' + ' '.repeat(1000000))) };
const bigrun = runheadless(runner, font, 'key 27\n', bigfile);
// Names the file system of a run has entries of its own under, and "-": each is the file
// the page was given, charted under its name as the runner charts it (a name without an
// extension is delimited text, another one is told by its content).
const fsnames = ['8x16.rk', 'tmp', 'dev', '-'];
const fsruns = fsnames.map((name) => runheadless(runner, font, 'shot first.png\nkey 27\n',
  { name, path: { '-': './-', '8x16.rk': 'data/8x16.rk' }[name], bytes: datafiles[0].bytes }));

// The table of files as spreadsheets save them (tests/datasets/sheets), each with its
// reading options, as the runner charts or refuses it.
const sheetsdir = join(dirname(fileURLToPath(import.meta.url)), '../../datasets/sheets');
const sheets = JSON.parse(readFileSync(join(sheetsdir, 'cases.json'), 'utf8')).sheets.map((sheet) => {
  const data = { name: sheet.file, bytes: readFileSync(join(sheetsdir, sheet.file)), options: sheet.options };
  return { ...sheet, data, run: runheadless(runner, font, 'shot first.png\nkey 27\n', data) };
});

let browser, page, server, touchruns;
before(async () => {
  assert.equal(expected.status, 0, 'the runner ends its session with status 0');
  server = await serve(pagedir);
  // The phones play their sessions beside the desktop's, each in a browser of its own (a
  // page in a tab behind another is not drawn); their test at the end hears how they went.
  touchruns = orientations.map((o) => touchrun(o).then(() => null, (error) => error));
  browser = await launch(playwright, chromium);
  page = await browser.context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  // What reaches WebAudio: each AudioContext made (and when), each oscillator's start
  // (type and frequency) and stop.
  await page.addInitScript(() => {
    window.audios = [];
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
      constructor(...args) {
        super(...args);
        window.audios.push({ context: this, t: performance.now() });
      }
    };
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

test('the audio is made while the page is idle after the first picture, and rests', async () => {
  await page.waitForFunction(() => window.audios.length > 0 &&
    window.audios[0].context.state === 'suspended', null, { timeout: 5000 });
  const [made, first] = await page.evaluate(() => [window.audios.map((a) => a.t),
    window.piechart.log.find((e) => e.event === 'show').t]);
  assert.equal(made.length, 1, 'one AudioContext for the run');
  assert.ok(made[0] > first, 'made after the first picture was shown');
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
  // The run's tones: the pull-out's two and the last one, each a 700 Hz square wave
  // switched on and off.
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

// ---- Data files -------------------------------------------------------------------

// A file as it crosses into the page: its bytes in base64, which a megabyte crosses
// quickly (Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0)) there).
const carried = (file) => ({ name: file.name, bytes: file.bytes.toString('base64') });

// The file as a drop on the canvas, as a browser makes it of a file dragged in.
async function drop(file, on = page) {
  const transfer = await on.evaluateHandle(({ name, bytes }) => {
    const t = new DataTransfer();
    t.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], name));
    return t;
  }, carried(file));
  await on.dispatchEvent('#screen', 'drop', { dataTransfer: transfer });
}

async function canvasshows(want, context, on = page) {
  let last;
  for (const until = Date.now() + 5000; Date.now() < until;) {
    last = difference(await readcanvas(on), want);
    if (last.count === 0) return;
    await page.waitForTimeout(20);
  }
  assert.fail(`${context}: ${last.count} pixels differ from the runner's --data shot, ${last.first}`);
}

test('a data file dropped, then one picked, restarts the chart with it as the runner draws it', async () => {
  for (const [i, file] of datafiles.entries()) {
    assert.equal(datashots[i].status, 0, `the runner draws ${file.name}`);
    const runs = await page.evaluate(() => window.piechart.runs);
    if (i === 0) {
      await drop(file);
    } else {
      await page.setInputFiles('#file', { name: file.name, mimeType: 'application/json', buffer: file.bytes });
    }
    await page.waitForFunction((runs) => window.piechart.runs === runs + 1, runs, { timeout: 5000 });
    await canvasshows(datashots[i].shots.get('first.png'), file.name);
    assert.equal(await page.textContent('#message').then((t) => /Rest the pointer/.test(t)), true);
  }
});

// The colours chosen under the chart: each choice starts the chart on the canvas again,
// with its file if it has one, in the colours of the runner's --palette.
const contrast = ['--palette', 'contrast'];
const contrastshots = [null, datafiles[1]].map((file) =>
  runheadless(runner, font, 'shot first.png\nkey 27\n', file, contrast));

async function choose(on, value) {
  const runs = await on.evaluate(() => window.piechart.runs);
  await on.selectOption('#palette', value);
  await on.waitForFunction((runs) => window.piechart.runs === runs + 1, runs, { timeout: 5000 });
}

test('the colours chosen start the chart again in the runner\'s --palette colours, a file\'s too', async () => {
  for (const run of contrastshots) assert.equal(run.status, 0, run.errors);
  // The built-in chart, on a page of its own.
  const other = await browser.context.newPage();
  try {
    await other.goto(server.url);
    await other.waitForFunction(() => window.piechart.runs === 1, null, { timeout: 5000 });
    await choose(other, 'contrast');
    await canvasshows(contrastshots[0].shots.get('first.png'), 'the built-in chart', other);
  } finally {
    await other.close();
  }
  // The file on the canvas, and back to the original's colours.
  await choose(page, 'contrast');
  await canvasshows(contrastshots[1].shots.get('first.png'), 'budget-ru.json in contrast');
  await choose(page, 'default');
  await canvasshows(datashots[1].shots.get('first.png'), 'budget-ru.json');
});

// The legend chosen under the chart: names start the chart again with each share and its
// name, as the runner's --legend names draws them; a file's too, one whose long name the
// legend cuts short with the ellipsis's glyph, though its text is all code page 866.
const withnames = ['--legend', 'names'];
const longnames = { name: 'long.csv',
  bytes: Buffer.from('Item,Tons\nA name far too long for the room beside the pie,3\nShort,1\n') };
const namesshots = [null, longnames, datafiles[1]].map((file) =>
  runheadless(runner, font, 'shot first.png\nkey 27\n', file, withnames));

async function chooselegend(on, value) {
  const runs = await on.evaluate(() => window.piechart.runs);
  // By its label, as a screen reader finds it.
  await on.getByRole('combobox', { name: 'Legend:' }).selectOption(value);
  await on.waitForFunction((runs) => window.piechart.runs === runs + 1, runs, { timeout: 5000 });
}

test('the legend chosen starts the chart again as the runner\'s --legend names draws it, a file\'s too', async () => {
  for (const run of namesshots) assert.equal(run.status, 0, run.errors);
  assert.notEqual(difference(namesshots[0].shots.get('first.png'), expected.shots.get('first.png')).count, 0,
    'the names legend differs from the original\'s');
  const other = await browser.context.newPage();
  try {
    await other.goto(server.url);
    await other.waitForFunction(() => window.piechart.runs === 1, null, { timeout: 5000 });
    await chooselegend(other, 'names');
    await canvasshows(namesshots[0].shots.get('first.png'), 'the built-in chart with names', other);
    const runs = await other.evaluate(() => window.piechart.runs);
    await drop(longnames, other);
    await other.waitForFunction((runs) => window.piechart.runs === runs + 1, runs, { timeout: 5000 });
    await canvasshows(namesshots[1].shots.get('first.png'), 'long.csv with names', other);
  } finally {
    await other.close();
  }
  // The file on the canvas, and back to the original's legend.
  await chooselegend(page, 'names');
  await canvasshows(namesshots[2].shots.get('first.png'), 'budget-ru.json with names');
  await chooselegend(page, 'shares');
  await canvasshows(datashots[1].shots.get('first.png'), 'budget-ru.json');
});

test('a file the program refuses shows its line, and the chart on the canvas goes on', async () => {
  assert.equal(badrun.status, 1);
  const line = badrun.errors.trim().replace(/^piechart-headless: /, 'piechart: ');
  assert.match(line, /^piechart: bad\.csv: line 3: /);
  const runs = await page.evaluate(() => window.piechart.runs);
  await drop(badfile);
  await page.waitForFunction(() => window.piechart.refused !== null, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.piechart.refused), line);
  assert.equal((await page.textContent('#message')).trim(), line);
  assert.equal(await page.evaluate(() => window.piechart.runs), runs, 'no run took the canvas');
  await canvasshows(datashots[1].shots.get('first.png'), 'after the refusal');
  // The pointer still moves on the chart that goes on: a picture is shown for it.
  const shows = () => page.evaluate(() => window.piechart.log.filter((e) => e.event === 'show').length);
  const before = await shows();
  await pointerto(background);
  await page.waitForFunction((before) =>
    window.piechart.log.filter((e) => e.event === 'show').length > before, before, { timeout: 5000 });
});

// Starts a run of the data program on the file through window.piechart.start, as a drop
// does, but with one of the program's imports (named as the runtime's function behind
// it) made to fail the first time the program calls it: 'oom' runs the heap out, as an
// allocation that finds it full does; 'trap' is a trap; 'exit' exits with status 3 and no
// line. Resolves once the wasm is instantiated so (fails if the import is not there).
async function startfaulty(file, { at, fault }) {
  const problem = await page.evaluate(({ name, bytes, at, fault }) => new Promise((done) => {
    const instantiateWasm = (imports, receive) => {
      try {
        const table = Object.values(imports)[0];
        const named = (f) => {
          const key = Object.keys(table).find((k) => table[k].name === f);
          if (key === undefined) throw new Error(`the program imports no ${f}`);
          return key;
        };
        const faults = {
          oom: () => table[named('_emscripten_resize_heap')](0x7fffffff),
          trap: () => { throw new WebAssembly.RuntimeError('unreachable'); },
          exit: () => table[named('_exit')](3),
        };
        const key = named(at);
        const original = table[key];
        let struck = false;
        table[key] = function (...args) {
          if (!struck) {
            struck = true;
            faults[fault]();
          }
          return original.apply(this, args);
        };
        WebAssembly.instantiateStreaming(fetch('piechart-data.wasm'), imports)
          .then((result) => receive(result.instance));
        done(null);
      } catch (error) {
        done(error.message);
      }
      return {};
    };
    window.piechart.start({ file: { name, bytes: Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0)) },
      instantiateWasm });
  }), { ...carried(file), at, fault });
  assert.equal(problem, null);
}

const settled = () => page.waitForFunction(() => window.piechart.pending === 0, null, { timeout: 10000 });
const showcount = () => page.evaluate(() => window.piechart.log.filter((e) => e.event === 'show').length);

// The run on the canvas goes on: a move of the pointer over it (between the background
// and a slice, each time the other) shows a picture.
let onslice = false;
async function goeson(context) {
  const before = await showcount();
  onslice = !onslice;
  await pointerto(onslice ? slicepoint(0) : background);
  await page.waitForFunction((before) =>
    window.piechart.log.filter((e) => e.event === 'show').length > before, before, { timeout: 5000 })
    .catch(() => assert.fail(`${context}: the chart on the canvas no longer answers the pointer`));
}

// The fields of the reading options as the options give them, the others emptied.
async function setreading(options) {
  const values = { delimiter: '', decimal: '', encoding: '', column: '', 'other-name': '' };
  for (let i = 0; i + 1 < options.length; i += 2) values[options[i].slice(2)] = options[i + 1];
  await page.selectOption('#delimiter', values.delimiter);
  await page.selectOption('#decimal', values.decimal);
  await page.fill('#encoding', values.encoding);
  await page.fill('#column', values.column);
  await page.fill('#othername', values['other-name']);
}

test('every sheet of the table charts as the runner draws it, or is refused with the same line', async () => {
  await page.click('#reading summary');
  assert.ok(await page.isVisible('#encoding'), 'the reading options show');
  try {
    for (const sheet of sheets) {
      const context = `${sheet.file} ${sheet.options.join(' ')}`;
      await setreading(sheet.options);
      const runs = await page.evaluate(() => window.piechart.runs);
      await page.evaluate(() => { window.piechart.refused = null; });
      await drop(sheet.data);
      await settled();
      if (sheet.refused) {
        const line = `piechart: ${sheet.file}: ${sheet.refused}`;
        assert.equal(sheet.run.errors.trim().replace(/^piechart-headless: /, 'piechart: '), line, `the runner on ${context}`);
        assert.equal(await page.evaluate(() => window.piechart.refused), line, context);
        assert.equal(await page.evaluate(() => window.piechart.runs), runs, `${context}: no run took the canvas`);
      } else {
        assert.equal(sheet.run.status, 0, `the runner charts ${context}: ${sheet.run.errors}`);
        await page.waitForFunction((runs) => window.piechart.runs === runs + 1, runs, { timeout: 5000 })
          .catch(async () => assert.fail(`${context}: no run took the canvas ` +
            `(${await page.evaluate(() => window.piechart.refused)})`));
        await canvasshows(sheet.run.shots.get('first.png'), context);
      }
    }
  } finally {
    await setreading([]);
    await page.click('#reading summary');
  }
});

test('a run that stops before it shows its file is answered with a line naming it; the chart goes on', async () => {
  const stops = (why) => `could not be read (the chart program stopped: ${why})`;
  const cases = [
    // The heap runs out while the file is read; a trap once the canvas is the run's but
    // before its first picture; an exit with a status and no line.
    { file: { name: 'full.csv', bytes: datafiles[0].bytes }, at: '_fd_read', fault: 'oom',
      line: stops('out of memory') },
    { file: { name: 'trap.csv', bytes: datafiles[0].bytes },
      at: '_emscripten_set_mousemove_callback_on_thread', fault: 'trap', line: stops('unreachable') },
    { file: { name: 'exit.csv', bytes: datafiles[0].bytes }, at: '_fd_read', fault: 'exit',
      line: stops('exit status 3') },
    // Small files that have run the heap out: whether the readers refuse them or the heap
    // runs out, the page says so of the file.
    { file: { name: 'rows.csv', bytes: Buffer.from('a,1\n'.repeat(100000)) } },
    { file: { name: 'nested.json', bytes: Buffer.from('['.repeat(140000)) } },
    { file: { name: 'commas.csv', bytes: Buffer.from(','.repeat(1000000)) } },
    { file: { name: 'title.json', bytes: Buffer.from(`{"title": "${'a'.repeat(1000000)}", "slices": []}`) } },
  ];
  for (const { file, at, fault, line } of cases) {
    await goeson(`before ${file.name}`);
    const [runs, picture] = [await page.evaluate(() => window.piechart.runs), await readcanvas(page)];
    if (fault) await startfaulty(file, { at, fault });
    else await drop(file);
    await settled();
    const refused = await page.evaluate(() => window.piechart.refused);
    if (line) assert.equal(refused, `piechart: ${file.name}: ${line}`);
    else assert.match(refused, new RegExp(`^piechart: ${file.name.replace('.', '\\.')}: `));
    assert.equal((await page.textContent('#message')).trim(), refused);
    assert.equal(await page.evaluate(() => window.piechart.runs), runs, `${file.name}: no run took the canvas`);
    assert.equal(difference(await readcanvas(page), picture).count, 0, `${file.name}: the canvas changed`);
    await goeson(`after ${file.name}`);
  }
});

test('a run that stops on the canvas ends there, with a line naming its file', async () => {
  const runs = await page.evaluate(() => window.piechart.runs);
  await startfaulty(datafiles[0], { at: '_piechart_toneon', fault: 'trap' });
  await page.waitForFunction((runs) => window.piechart.runs === runs + 1, runs, { timeout: 5000 });
  await canvasshows(datashots[0].shots.get('first.png'), datafiles[0].name);
  // A press on the pie pulls a slice out with a tone: the tone traps.
  await pointerto({ x: 319, y: 229 });
  await press();
  await page.waitForFunction(() => document.body.classList.contains('ended'), null, { timeout: 5000 });
  assert.equal((await page.textContent('#message')).trim(),
    'piechart: budget-en.csv: the chart program stopped (unreachable)');
  assert.ok(await page.isVisible('#again'));
  // The stopped run answers nothing more.
  const shown = await showcount();
  await pointerto(background);
  await page.waitForTimeout(100);
  assert.equal(await showcount(), shown);
});

test('the last file given wins, however soon after another it comes', async () => {
  assert.equal(bigrun.status, 0, 'the runner draws big.json');
  // Both dropped in one turn of the page: the large one first.
  const dropboth = (files) => page.evaluate((files) => {
    for (const { name, bytes } of files) {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], name));
      document.getElementById('screen').dispatchEvent(
        new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }
  }, files.map(carried));
  await dropboth([bigfile, datafiles[0]]);
  await settled();
  await canvasshows(datashots[0].shots.get('first.png'), 'big.json then budget-en.csv');
  assert.match(await page.textContent('#message'), /Rest the pointer/);

  // A good file and then one refused: the refusal stays, under the chart that was there.
  await goeson('before the second pair');
  const [runs, picture] = [await page.evaluate(() => window.piechart.runs), await readcanvas(page)];
  await dropboth([bigfile, badfile]);
  await settled();
  assert.equal((await page.textContent('#message')).trim(),
    badrun.errors.trim().replace(/^piechart-headless: /, 'piechart: '));
  assert.equal(await page.evaluate(() => window.piechart.runs), runs, 'the earlier file took the canvas');
  assert.equal(difference(await readcanvas(page), picture).count, 0, 'the canvas changed');
  await goeson('after the refusal');
});

test('a file is named as given, whatever the names of the file system around the program', async () => {
  for (const [i, name] of fsnames.entries()) {
    assert.equal(fsruns[i].status, 0, `the runner charts ${name}`);
    const runs = await page.evaluate(() => window.piechart.runs);
    await drop({ name, bytes: datafiles[0].bytes });
    await page.waitForFunction((runs) => window.piechart.runs === runs + 1, runs, { timeout: 5000 });
    await canvasshows(fsruns[i].shots.get('first.png'), name);
  }
});

// Letters beyond code page 866, in a file's text, in a JSON escape and in the file's name:
// the page fetches the glyph blocks of those characters, and only those, before the run
// (with the replacement glyph's and the ellipsis's), and draws them as the runner does. The
// emoji's block is none the glyph file has: it is the replacement glyph, with its warning.
const letters = { name: 'Ĝis.json', bytes: Buffer.from('{"title": "Ελλάδα 中", "slices": [' +
  '{"name": "Cafe\u0301 \u{1F600}", "value": 2}, {"name": "\\u6587", "value": 1}]}') };
const lettersrun = runheadless(runner, font,
  `shot first.png\n${move(slicepoint(0))}shot name0.png\n${move(slicepoint(1))}shot name1.png\n` +
  'key 27\n', letters);

test('letters of other languages draw from the glyph blocks the file needs, and no others', async () => {
  assert.equal(lettersrun.status, 0, lettersrun.errors);
  const fetched = [];
  const listen = (request) => {
    const path = new URL(request.url()).pathname;
    if (path.startsWith('/glyphs/')) fetched.push(path.slice('/glyphs/'.length));
  };
  page.on('request', listen);
  const runs = await page.evaluate(() => window.piechart.runs);
  await drop(letters);
  await page.waitForFunction((runs) => window.piechart.runs === runs + 1, runs, { timeout: 5000 });
  page.off('request', listen);
  await canvasshows(lettersrun.shots.get('first.png'), letters.name);
  for (const i of [0, 1]) {
    await pointerto(slicepoint(i));
    await canvasshows(lettersrun.shots.get(`name${i}.png`), `${letters.name}, slice ${i}`);
  }
  // The page's words carry the same letters: its title, the table's names, and the live
  // region's line for the slice the bar names (slice 0's still: the pointer went straight
  // from it to slice 1, as the runner's did, so the bar was never taken down).
  const said = '\u0043af\u00e9 \ufffd, 66.67 %';
  await page.waitForFunction((said) => document.getElementById('said').textContent === said,
    said, { timeout: 5000 }).catch(() => {});
  assert.equal(await page.evaluate(() => document.getElementById('said').textContent), said);
  assert.equal(await page.title(), 'Ελλάδα 中');
  const names = await page.evaluate(() =>
    [...document.querySelectorAll('#table tbody tr')].map((row) => row.cells[0].textContent));
  assert.deepEqual(names, ['Caf\u00e9 \ufffd', '\u6587']);
  // Ĝ: 0x01; é: 0x00; Greek: 0x03; 中: 0x4e; 文: 0x65; U+FFFD: 0xff; U+2026: 0x20. The
  // list of the blocks there are (blocks.json) the page fetches once, for the first file
  // that needs a block: the table of sheets above has had some.
  assert.deepEqual(fetched.filter((f) => f !== 'blocks.json').sort(), ['0000.glyphs',
    '0001.glyphs', '0003.glyphs', '0020.glyphs', '004e.glyphs', '0065.glyphs', '00ff.glyphs']);
});

test('a page without its wasm says so in words', async () => {
  // The chart's own, on a page of its own.
  const other = await browser.context.newPage();
  try {
    await other.route('**/piechart.wasm', (route) => route.fulfill({ status: 404, body: 'not found' }));
    await other.goto(server.url);
    await other.waitForFunction(() => window.piechart.pending === 0, null, { timeout: 5000 });
    assert.equal((await other.textContent('#message')).trim(),
      'The chart could not be loaded (piechart.wasm is missing); reload the page to try again.');
  } finally {
    await other.close();
  }
  // The data program's, for a file: the chart on the canvas goes on.
  await page.route('**/piechart-data.wasm', (route) => route.fulfill({ status: 404, body: 'not found' }));
  try {
    await drop(datafiles[0]);
    await settled();
    assert.equal(await page.evaluate(() => window.piechart.refused),
      'piechart: budget-en.csv: could not be read (piechart-data.wasm is missing)');
  } finally {
    await page.unroute('**/piechart-data.wasm');
  }
  await goeson('after the missing wasm');
});

// ---- The chart in words, its picture, the page's colours -----------------------------

// The built-in slices' shares as the words give them: 150, 50, 50, 50, 30, 20, 90 and 40
// of 480, out of a hundred to two decimals.
const builtinshares = ['31.25 %', '10.42 %', '10.42 %', '10.42 %', '6.25 %', '4.17 %', '18.75 %', '8.33 %'];
// budget-en.csv's: of 2240.
const budget = {
  title: 'budget-en',
  names: ['Rent', 'Food', 'Transport', 'Energy, water', 'Health', 'Leisure', 'Savings', 'Other'],
  values: [950, 420, 160, 140, 90, 120, 300, 60],
  shares: ['42.41 %', '18.75 %', '7.14 %', '6.25 %', '4.02 %', '5.36 %', '13.39 %', '2.68 %'],
};
const tablerows = (names, values, shares) =>
  [['Name', 'Value', 'Share'], ...names.map((name, i) => [name, String(values[i]), shares[i]])];

// What a screen reader has of the page through Chromium's accessibility tree: the
// canvas's name, the page's (the root's), the table's rows (each its cells' names, the
// header's first) and the live region's text.
async function heard(on, cdp) {
  const { root } = await cdp.send('DOM.getDocument');
  const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#said' });
  const { node: region } = await cdp.send('DOM.describeNode', { nodeId });
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byid = new Map(nodes.map((n) => [n.nodeId, n]));
  const below = (node, keep) => (node.childIds ?? []).flatMap((id) => {
    const child = byid.get(id);
    return child ? (keep(child) ? [child] : below(child, keep)) : [];
  });
  const role = (name) => (n) => n.role?.value === name;
  const table = nodes.find(role('table'));
  const said = nodes.find((n) => n.backendDOMNodeId === region.backendNodeId);
  return {
    page: nodes.find(role('RootWebArea'))?.name?.value,
    canvas: nodes.find(role('Canvas'))?.name?.value,
    rows: table ? below(table, role('row')).map((row) =>
      below(row, (n) => ['rowheader', 'columnheader', 'cell'].includes(n.role?.value))
        .map((cell) => cell.name?.value)) : [],
    said: said ? below(said, role('StaticText')).map((n) => n.name?.value).join('') : null,
  };
}

// Waits until the tree has what is wanted of it (some of heard's fields).
async function hears(on, cdp, want, context) {
  let last;
  for (const until = Date.now() + 5000; Date.now() < until;) {
    last = await heard(on, cdp);
    if (Object.entries(want).every(([key, value]) => util.isDeepStrictEqual(last[key], value))) return;
    await on.waitForTimeout(20);
  }
  assert.deepEqual(Object.fromEntries(Object.keys(want).map((key) => [key, last[key]])), want, context);
}

// A page of its own with the built-in chart, the pointer resting on the background.
async function ownpage() {
  const other = await browser.context.newPage();
  other.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await other.goto(server.url);
  await other.waitForFunction(() => window.piechart.log.some((e) => e.event === 'mouseenter'));
  const at = await pagepoint(other, background);
  await other.mouse.move(at.x, at.y);
  await canvasshows(expected.shots.get('off0.png'), 'the pointer on the background', other);
  return other;
}

test('a screen reader hears the chart\'s name and data, and each slice named, pulled out and back, for every data set', async () => {
  const other = await ownpage();
  try {
    const cdp = await other.context().newCDPSession(other);
    const to = async (point) => {
      const p = await pagepoint(other, point);
      await other.mouse.move(p.x, p.y);
    };
    const press = async () => {
      await other.mouse.down();
      await other.mouse.up();
    };
    await hears(other, cdp, {
      page: builtintitle,
      canvas: `${builtintitle}: a three-dimensional pie chart of 8 slices`,
      rows: tablerows(slicenames, slicevalues, builtinshares),
    }, 'the built-in chart');
    assert.equal(await other.title(), builtintitle);
    // Each slice the pointer rests on, then the largest pulled out and sent back, and named
    // again once the pointer comes back to it.
    for (const i of [5, 3, 0]) {
      await to(slicepoint(i));
      await hears(other, cdp, { said: `${slicenames[i]}, ${builtinshares[i]}` }, `resting on slice ${i}`);
    }
    await press();
    await hears(other, cdp, { said: 'Куба pulled out' }, 'the press');
    await press();
    await hears(other, cdp, { said: 'Куба back in the pie' }, 'the second press');
    await to(background);
    await to(slicepoint(0));
    await hears(other, cdp, { said: 'Куба, 31.25 %' }, 'back on slice 0');

    // A data file: everything follows it, and the live region starts empty.
    await other.setInputFiles('#file', { name: 'budget-en.csv', mimeType: 'text/csv', buffer: datafiles[0].bytes });
    await other.waitForFunction(() => window.piechart.runs === 2, null, { timeout: 5000 });
    await hears(other, cdp, {
      page: budget.title,
      canvas: `${budget.title}: a three-dimensional pie chart of 8 slices`,
      rows: tablerows(budget.names, budget.values, budget.shares),
      said: '',
    }, 'budget-en.csv');
    await to(slicepoint(1, budget.values));
    await hears(other, cdp, { said: 'Food, 18.75 %' }, 'budget-en.csv, resting on slice 1');

    // The table the screen reader had is unseen, until its button shows it.
    const size = () => other.evaluate(() => document.getElementById('tablebox').getBoundingClientRect().height);
    assert.ok(await size() <= 1, 'the table is unseen until shown');
    await other.click('#showdata');
    assert.ok(await size() > 100, 'the table shown');
    assert.equal(await other.isVisible('#table th:text("Energy, water")'), true);
  } finally {
    await other.close();
  }
});

test('the page\'s PNG is the canvas without the pointer, at 1x and as 3 x 3 blocks at 3x, and a copy is the same', async () => {
  const other = await ownpage();
  try {
    const canvas = await readcanvas(other);
    const download = async (scale) => {
      await other.selectOption('#scale', String(scale));
      const [file] = await Promise.all([other.waitForEvent('download'), other.click('#download')]);
      assert.match(file.suggestedFilename(), /^piechart-\d{4}-\d\d-\d\d-\d{6}\.png$/);
      return readpng(readFileSync(await file.path()), file.suggestedFilename());
    };
    const one = await download(1);
    assert.deepEqual([one.width, one.height], [640, 480]);
    // The pointer's image is 16 x 24 pixels from one left of and two above the hot spot:
    // outside it, the PNG is the canvas; inside it, the chart as it is there without the
    // pointer, as the runner's first shot (pointer on the pie's centre) has it.
    const first = expected.shots.get('first.png');
    const inpointer = (x, y) => x >= background.x - 1 && x < background.x + 15 &&
      y >= background.y - 2 && y < background.y + 22;
    let hidden = 0;
    for (let y = 0; y < 480; ++y) {
      for (let x = 0; x < 640; ++x) {
        const o = (y * 640 + x) * 4;
        const want = inpointer(x, y) ? first : canvas;
        const got = one.rgba.subarray(o, o + 4).join();
        assert.equal(got, want.subarray(o, o + 3).join() + ',255', `the PNG at (${x}, ${y})`);
        if (got !== canvas.subarray(o, o + 4).join()) ++hidden;
      }
    }
    assert.ok(hidden > 0, 'the canvas showed the pointer, the PNG does not');

    const three = await download(3);
    assert.deepEqual([three.width, three.height], [1920, 1440]);
    for (let y = 0; y < 1440; ++y) {
      for (let x = 0; x < 1920; ++x) {
        const o = (y * 1920 + x) * 4, from = (Math.floor(y / 3) * 640 + Math.floor(x / 3)) * 4;
        if (three.rgba.readUInt32BE(o) !== one.rgba.readUInt32BE(from))
          assert.fail(`the 3x PNG at (${x}, ${y}) is not the 1x one's (${Math.floor(x / 3)}, ${Math.floor(y / 3)})`);
      }
    }

    // The clipboard, where the browser lets the page write it.
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    await other.selectOption('#scale', '1');
    await other.click('#copy');
    await other.waitForFunction(() => document.getElementById('kept').textContent !== '', null, { timeout: 5000 });
    assert.equal(await other.textContent('#kept'), 'Copied.');
    const copied = await other.evaluate(async () => {
      const [item] = await navigator.clipboard.read();
      const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    });
    const pasted = readpng(Buffer.from(copied, 'base64'), 'the clipboard');
    assert.deepEqual([pasted.width, pasted.height], [640, 480]);
    assert.equal(Buffer.compare(pasted.rgba, one.rgba), 0, 'the clipboard\'s picture is the PNG\'s');
  } finally {
    await other.close();
  }
});

test('the page around the chart follows the browser\'s light or dark preference; the chart keeps its colours', async () => {
  const other = await ownpage();
  try {
    // The mean of a CSS colour's red, green and blue.
    const brightness = (colour) => colour.match(/\d+/g).slice(0, 3).reduce((a, b) => a + Number(b), 0) / 3;
    for (const scheme of ['dark', 'light']) {
      await other.emulateMedia({ colorScheme: scheme });
      const [page, text] = await other.evaluate(() => {
        const style = getComputedStyle(document.body);
        return [style.backgroundColor, style.color];
      });
      const dark = scheme === 'dark';
      assert.ok(dark ? brightness(page) < 64 : brightness(page) > 192, `${scheme}: the page is ${page}`);
      assert.ok(dark ? brightness(text) > 160 : brightness(text) < 96, `${scheme}: its text is ${text}`);
      await canvasshows(expected.shots.get('off0.png'), `${scheme}: the chart`, other);
    }
  } finally {
    await other.close();
  }
});

// ---- Touch --------------------------------------------------------------------------

// A phone held upright and on its side: its screen is 390 by 844 CSS pixels, three device
// pixels each. The slices are shared out between the two.
const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const orientations = [
  { name: 'portrait', viewport: { width: 390, height: 844 }, slices: [0, 1, 2, 3] },
  { name: 'landscape', viewport: { width: 844, height: 390 }, slices: [4, 5, 6, 7] },
];

async function touchrun({ name, viewport, slices: mine }) {
  assert.equal(touched.status, 0, 'the runner ends its touch session with status 0');
  const phonebrowser = await launch(playwright, chromium, { ...phone, viewport });
  try {
    await touchsession(phonebrowser, name, viewport, mine);
  } finally {
    await phonebrowser.close();
  }
}

async function touchsession(phonebrowser, name, viewport, mine) {
  const page = await phonebrowser.context.newPage();
  page.on('pageerror', (error) => console.log(`page error (${name}): ${error.message}`));
  await page.addInitScript(recordpictures);
  await page.goto(server.url);
  const shows = async (shot, context) => {
    const want = touched.shots.get(`${shot}.png`);
    let last;
    for (const until = Date.now() + 5000; Date.now() < until;) {
      last = difference(await readcanvas(page), want);
      if (last.count === 0) return;
      await page.waitForTimeout(20);
    }
    assert.fail(`${name}, ${context}: ${last.count} pixels differ from the runner's ${shot}.png, ${last.first}`);
  };
  const still = async (context) => {
    const view = await page.evaluate(() =>
      ({ x: window.scrollX, y: window.scrollY, scale: window.visualViewport.scale }));
    assert.deepEqual(view, { x: 0, y: 0, scale: 1 }, `${name}, ${context}: the page scrolled or zoomed`);
  };
  // Until the run has drawn this many frames since the log's entry since, sounded the tone
  // that ends them and shown the picture after it: the pull-out's picture is then there
  // to read, and reading the canvas while it moves is spared.
  const settled = (since, frames) => page.waitForFunction(([since, frames]) => {
    const log = window.piechart.log.slice(since).map((e) => e.event);
    const last = log.findLastIndex((e) => e.startsWith('frame '));
    return log.filter((e) => e.startsWith('frame ')).length >= frames &&
      log.indexOf('nosound', last) >= 0 && log.indexOf('show', log.indexOf('nosound', last)) >= 0;
  }, [since, frames], { timeout: 5000 });
  const tap = async (point) => {
    const p = await cellmiddle(page, point);
    await page.touchscreen.tap(p.x, p.y);
  };
  // The line under the chart names the slice the tap named, with its share, though the
  // pull-out has cleared the bar; and the chart stays where the finger found it.
  const canvasbox = () => page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  let box;
  const namedline = async (i, when) => {
    assert.equal(await page.isVisible('#named'), true, `${name}: the slice's line, slice ${i} ${when}`);
    assert.equal(await page.textContent('#named'), `${slicenames[i]}, ${builtinshares[i]}`,
      `${name}: the slice's line, slice ${i} ${when}`);
    assert.deepEqual(await canvasbox(), box, `${name}: the chart moved, slice ${i} ${when}`);
  };
  await page.waitForFunction(() => window.piechart.log.some((e) => e.event === 'mouseenter'));

  // The canvas fills the width upright and the height (less the line under it) on its
  // side, all of it on screen.
  const fit = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    const line = document.getElementById('line').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, bottom: line.bottom };
  });
  assert.ok(Math.abs(fit.width * 3 - fit.height * 4) < 1, `${name}: the canvas keeps its shape, ${JSON.stringify(fit)}`);
  assert.ok(fit.left >= 0 && fit.top >= 0 && fit.bottom <= viewport.height &&
    fit.left + fit.width <= viewport.width, `${name}: the canvas and its line are on screen`);
  if (name === 'portrait') assert.equal(fit.width, viewport.width, `${name}: the canvas fills the width`);
  else assert.ok(viewport.height - fit.height < 100, `${name}: the canvas fills the height`);
  box = await canvasbox();

  for (const i of mine) {
    const before = await page.evaluate(() => [window.piechart.log.length, window.pictures.length]);
    await tap(slicepoint(i));
    await settled(before[0], 6);
    await shows(`tout${i}`, `slice ${i} out`);
    await still(`the tap on slice ${i}`);
    // The bar named the slice, pointer and all, before the first frame of the pull-out.
    const [log, pictures] = await page.evaluate(([events, puts]) =>
      [window.piechart.log.slice(events), window.pictures.slice(puts)], before);
    const frame = log.find((e) => e.event.startsWith('frame '));
    assert.ok(frame, `${name}: the tap on slice ${i} pulls it out`);
    const hover = picturehash(touched.shots.get(`thover${i}.png`));
    assert.ok(pictures.some((p) => p.hash === hover && p.t < frame.t),
      `${name}: slice ${i}'s bar, as the runner's thover${i}.png, is shown before the pull-out`);
    await namedline(i, 'out');
    await tap(slicepoint(i));
    await settled(before[0], 12);
    await shows(`tback${i}`, `slice ${i} back`);
    await still(`the second tap on slice ${i}`);
    await namedline(i, 'back');
  }

  // Two fingers: the first, on the background, is the pointer; the second, on the largest
  // slice, adds nothing (no pull-out), and the first one's lifting is no press of its own.
  const cdp = await page.context().newCDPSession(page);
  const first = await cellmiddle(page, background);
  const second = await cellmiddle(page, slicepoint(0));
  const frames = () => page.evaluate(() =>
    window.piechart.log.filter((e) => e.event.startsWith('frame ')).length);
  const framesbefore = await frames();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type,
    touchPoints: points.map(({ x, y }, id) => ({ x, y, id })) });
  await touch('touchStart', [first]);
  await page.waitForTimeout(30);
  await touch('touchStart', [first, second]);
  await page.waitForTimeout(30);
  await touch('touchEnd', [first]);
  await touch('touchEnd', []);
  await shows('tfingers', 'two fingers');
  await page.waitForTimeout(100);
  assert.equal(await frames(), framesbefore, `${name}: the second finger pulled a slice out`);

  // The close box ends the run as a click there does, and the run's events are the
  // runner's for the same session.
  await tap(closebox);
  await page.waitForFunction(() => window.piechart.status !== null, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.piechart.status), 0);
  assert.deepEqual((await events(page)).slice(-6),
    ['sound 700', 'delay 40', 'nosound', 'mouseexit', 'videomodeset 3', 'exit 0']);
  const log = await events(page);
  assert.deepEqual(log.filter((e) => !/^frame|sound|delay/.test(e)),
    touched.log.filter((e) => !/^frame|sound|delay/.test(e)));

  await page.close();
}

// ---- Keys and motion ----------------------------------------------------------------

// The keys' session, played by the runner with --keys: a slice chosen with Home and the
// arrows, pulled out with Enter and sent back with Space.
// Home, then Right through every slice, Enter to pull the last one out and Space to send
// it back: each step's picture is the runner's, and the live region says each.
const keysession = [['s0', 'home'], ...[1, 2, 3, 4, 5, 6, 7].map((i) => [`s${i}`, 'right']),
  ['held', 'enter'], ['back', 'space']];
const keyed = runheadless(runner, font, keysession.map(([shot, names]) =>
  names.split(' ').map((n) => `key ${n}\npolls 3\n`).join('') + `shot ${shot}.png\n`).join('') +
  'key 27\n', null, ['--keys']);
const domkey = { home: 'Home', right: 'ArrowRight', enter: 'Enter', space: ' ' };

// WCAG's contrast ratio of two CSS rgb() colours.
function contrastratio(a, b) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

async function newpage(setup = async () => {}) {
  const p = await browser.context.newPage();
  await setup(p);
  await p.goto(server.url);
  await p.waitForFunction(() => window.piechart.log.some((e) => e.event === 'show'));
  return p;
}

test('the keys choose and press slices on the page as the runner\'s --keys does; the focus ring shows', async () => {
  assert.equal(keyed.status, 0, 'the runner ends the keys\' session with status 0');
  const p = await newpage();
  // The page gives the canvas the focus with its first picture; away and back with the
  // keyboard, as a reader who tabs about comes to it.
  await p.keyboard.press('Tab');
  await p.keyboard.press('Shift+Tab');
  const ring = await p.evaluate(() => {
    const canvas = document.getElementById('screen');
    const style = getComputedStyle(canvas);
    return { visible: canvas.matches(':focus-visible'), colour: style.outlineColor,
      width: parseFloat(style.outlineWidth), offset: parseFloat(style.outlineOffset),
      style: style.outlineStyle, page: getComputedStyle(document.body).backgroundColor,
      shadow: style.boxShadow };
  });
  // The gap between ring and canvas: a shadow's colour where one fills it, else the page.
  const spread = /^(rgba?\([^)]*\)) 0px 0px 0px (\d+)px$/.exec(ring.shadow);
  const gap = spread && Number(spread[2]) >= ring.offset ? spread[1] : ring.page;
  assert.ok(ring.visible, 'Shift+Tab gives the canvas the focus back, and shows it');
  assert.equal(ring.style, 'solid');
  assert.ok(ring.width >= 2, `a ring ${ring.width} px wide`);
  assert.ok(contrastratio(ring.colour, ring.page) >= 3,
    `the ring ${ring.colour} on the page ${ring.page}: ${contrastratio(ring.colour, ring.page)}`);
  // Off the canvas by a gap of the page's background, which stands out from the chart's
  // edge (its frame band) as well.
  assert.ok(ring.offset >= 1, `the ring is ${ring.offset} px off the canvas`);
  const edge = (await readcanvas(p)).subarray(0, 3);
  assert.ok(contrastratio(ring.colour, gap) >= 3,
    `the ring ${ring.colour} on its gap ${gap}: ${contrastratio(ring.colour, gap)}`);
  assert.ok(contrastratio(`rgb(${edge.join(',')})`, gap) >= 3, 'the gap against the band');

  const cdp = await p.context().newCDPSession(p);
  await hears(p, cdp, {
    canvas: `${builtintitle}: a three-dimensional pie chart of 8 slices`,
    rows: tablerows(slicenames, slicevalues, builtinshares),
  }, 'the keyboard\'s chart');
  const said = (shot) => (shot === 'held' ? `${slicenames[7]} pulled out`
    : shot === 'back' ? `${slicenames[7]} back in the pie`
      : `${slicenames[shot.slice(1)]}, ${builtinshares[shot.slice(1)]}`);
  for (const [shot, names] of keysession) {
    for (const name of names.split(' ')) await p.keyboard.press(domkey[name]);
    await hears(p, cdp, { said: said(shot) }, `after the keys of ${shot}`);
    let last;
    for (const until = Date.now() + 5000; Date.now() < until;) {
      last = difference(await readcanvas(p), keyed.shots.get(`${shot}.png`));
      if (last.count === 0) break;
      await p.waitForTimeout(20);
    }
    assert.equal(last.count, 0, `${shot}: ${last.count} pixels differ, ${last.first}`);
  }
  await p.keyboard.press('Escape');
  await p.waitForFunction(() => window.piechart.status !== null, null, { timeout: 5000 });
  assert.deepEqual(await events(p), keyed.log);
  await p.close();
});

// A file of more than 12 rows, dropped: its Other, opened with the keys, as the runner's
// --keys opens it; Esc back to the top, Esc again to the end. And the same rows as cells
// pasted from a spreadsheet (tab-separated text on the clipboard), charted as the runner
// charts that text as a file of the name the page gives it.
const manyrows = { name: 'household.csv', bytes: readFileSync(join(sheetsdir, 'household-budget.csv')) };
const otherkeys = [['top', 'end'], ['held', 'enter'], ['other', 'enter'], ['back', 'esc']];
const othered = runheadless(runner, font, 'shot first.png\n' +
  otherkeys.map(([shot, name]) => `key ${name}\npolls 4\nshot ${shot}.png\n`).join('') +
  'key esc\npolls 2\n', manyrows, ['--keys']);
const pastedtext = manyrows.bytes.toString().replaceAll(',', '\t');
const pasted = runheadless(runner, font, 'shot first.png\nkey 27\n',
  { name: 'Pasted cells', bytes: Buffer.from(pastedtext) });

test('more than 12 rows chart with Other; the keys open it and Esc goes back as the runner\'s do, the words saying the level; pasted cells chart as a file', async () => {
  assert.equal(othered.status, 0, `the runner charts household.csv: ${othered.errors}`);
  assert.equal(pasted.status, 0, `the runner charts the pasted cells: ${pasted.errors}`);
  const p = await newpage();
  const transfer = await p.evaluateHandle(({ name, bytes }) => {
    const t = new DataTransfer();
    t.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], name));
    return t;
  }, carried(manyrows));
  await p.dispatchEvent('#screen', 'drop', { dataTransfer: transfer });
  await p.waitForFunction(() => window.piechart.runs === 2, null, { timeout: 5000 });
  await canvasshows(othered.shots.get('first.png'), 'household.csv', p);
  const key = { end: 'End', enter: 'Enter', esc: 'Escape' };
  for (const [shot, name] of otherkeys) {
    await p.keyboard.press(key[name]);
    await canvasshows(othered.shots.get(`${shot}.png`), `household.csv after ${shot}`, p);
    if (shot === 'other') {
      // The level, and then the slice the bar names at once.
      await p.waitForFunction(() => document.getElementById('said').textContent
        .startsWith('household: Other: 4 slices'), null, { timeout: 5000 });
      assert.equal(await p.title(), 'household: Other');
    }
  }
  assert.equal(await p.title(), 'household');
  await p.keyboard.press('Escape');
  await p.waitForFunction(() => window.piechart.status !== null, null, { timeout: 5000 });
  assert.deepEqual(await events(p), othered.log);

  // A paste into a field is the field's; on the page, the cells are a file.
  const paste = (at) => p.evaluate(({ at, text }) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.querySelector(at).dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, { at, text: pastedtext });
  await paste('#column');
  assert.equal(await p.evaluate(() => window.piechart.pending), 0, 'no run for a paste into a field');
  await paste('#screen');
  await p.waitForFunction(() => window.piechart.runs === 3, null, { timeout: 5000 });
  await canvasshows(pasted.shots.get('first.png'), 'the pasted cells', p);
  assert.equal(await p.title(), 'Pasted cells');
  await p.close();
});

test('with reduced motion a press shows the held slice at once, and a second the pie', async () => {
  const p = await newpage((q) => q.emulateMedia({ reducedMotion: 'reduce' }));
  const framelines = async () => (await events(p)).filter((e) => e.startsWith('frame '));
  const at = await pagepoint(p, slicepoint(0));
  await p.mouse.move(at.x, at.y);
  for (const [shot, frames] of [['out', ['frame 1']], ['back', ['frame 1', 'frame 2']]]) {
    await p.waitForTimeout(50);
    await p.mouse.down();
    await p.mouse.up();
    let last;
    for (const until = Date.now() + 5000; Date.now() < until;) {
      last = difference(await readcanvas(p), expected.shots.get(`${shot}.png`));
      if (last.count === 0) break;
      await p.waitForTimeout(20);
    }
    assert.equal(last.count, 0, `${shot}: ${last.count} pixels differ, ${last.first}`);
    assert.deepEqual(await framelines(), frames, `${shot}: only the last frame of the way`);
  }
  await p.close();
});

test('touch: a tap shows the bar then pulls the slice out, on a phone upright and on its side',
  { concurrency: true }, async (t) => {
    await Promise.all(orientations.map((o, i) => t.test(o.name, async () => {
      const error = await touchruns[i];
      if (error) throw error;
    })));
  });
