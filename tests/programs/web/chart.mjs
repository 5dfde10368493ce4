// What the browser test and the page's measurements share: the headless runner's shots as
// RGBA, places on the chart, headless Chromium, and reading the page's canvas.
import { execFileSync } from 'node:child_process';
import { accessSync, constants, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync,
  writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join } from 'node:path';
import { inflateSync } from 'node:zlib';

export const width = 640;
export const height = 480;

// ---- The runner's pictures ------------------------------------------------------------

// An 8-bit PNG, indexed (as piechart-headless writes them), RGB or RGBA (as a browser
// makes them), non-interlaced, as { width, height, rgba }: its pixels as RGBA bytes, row
// by row. indexed: refuse any other kind.
export function readpng(file, context, indexed = false) {
  let at = 8;
  let w = 0, h = 0, type = 0, palette = null;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const kind = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || ![2, 3, 6].includes(type) || (indexed && type !== 3) || body[12] !== 0)
        throw new Error(`${context}: not an 8-bit ${indexed ? 'indexed' : 'RGB, RGBA or indexed'}, non-interlaced PNG`);
    } else if (kind === 'PLTE') {
      palette = body;
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const bpp = { 2: 3, 3: 1, 6: 4 }[type];  // bytes a pixel
  const stride = w * bpp;
  const raw = inflateSync(Buffer.concat(data));
  const rgba = Buffer.alloc(w * h * 4);
  const previous = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  for (let y = 0; y < h; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? row[x - bpp] : 0, b = previous[x], c = x >= bpp ? previous[x - bpp] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[x] = (line[x] + predicted) & 0xff;
    }
    for (let x = 0; x < w; ++x) {
      const o = (y * w + x) * 4;
      if (type === 3) {
        const i = row[x];
        rgba[o] = palette[i * 3];
        rgba[o + 1] = palette[i * 3 + 1];
        rgba[o + 2] = palette[i * 3 + 2];
        rgba[o + 3] = 255;
      } else {
        row.copy(rgba, o, x * bpp, x * bpp + 3);
        rgba[o + 3] = type === 6 ? row[x * bpp + 3] : 255;
      }
    }
    row.copy(previous);
  }
  return { width: w, height: h, rgba };
}

// An 8-bit indexed PNG as piechart-headless writes them, as RGBA bytes, row by row.
export function readindexedpng(path) {
  return readpng(readFileSync(path), path, true).rgba;
}

// Runs piechart-headless on the script in a fresh folder with the font; returns its exit
// status, its log lines, its stderr and a reader of its shots (by file name, as RGBA).
// data: a data file ({name, bytes}) put beside it and given with --data, after its
// reading options (options, e.g. ['--encoding', 'windows-1252']); more: further options.
export function runheadless(runner, font, script, data = null, more = []) {
  const dir = mkdtempSync(join(tmpdir(), 'piechart-web-'));
  try {
    copyFileSync(font, join(dir, '8x16.rk'));
    // The glyph file the build put beside the font, for letters beyond code page 866.
    const glyphs = join(dirname(font), '8x16.glyphs');
    if (existsSync(glyphs)) copyFileSync(glyphs, join(dir, '8x16.glyphs'));
    writeFileSync(join(dir, 'script.txt'), script);
    const args = ['--log', 'events.log'];
    if (data) {
      // path: the file as the runner is given it, when not its name (./- for a file named -,
      // a folder of its own for one named as the font).
      mkdirSync(dirname(join(dir, data.path ?? data.name)), { recursive: true });
      writeFileSync(join(dir, data.path ?? data.name), data.bytes);
      args.push(...(data.options ?? []), '--data', data.path ?? data.name);
    }
    args.push(...more);
    let status = 0, errors = '';
    try {
      execFileSync(runner, [...args, 'script.txt'], { cwd: dir, stdio: 'pipe' });
    } catch (error) {
      if (error.status == null) throw error;
      status = error.status;
      errors = error.stderr.toString();
    }
    const shots = new Map();
    for (const name of script.matchAll(/^shot (\S+)$/gm)) {
      if (existsSync(join(dir, name[1]))) shots.set(name[1], readindexedpng(join(dir, name[1])));
    }
    const log = readFileSync(join(dir, 'events.log'), 'utf8').trim().split('\n');
    return { status, log, errors, shots };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Pixels where two RGBA pictures differ: their count and the first one, in words.
export function difference(got, want) {
  let count = 0, first = '';
  for (let i = 0; i < width * height; ++i) {
    const o = i * 4;
    if (got[o] !== want[o] || got[o + 1] !== want[o + 1] || got[o + 2] !== want[o + 2]) {
      if (count++ === 0) {
        first = `first at (${i % width}, ${Math.floor(i / width)}): ` +
          `${got.subarray(o, o + 3).join(',')} where the runner has ${want.subarray(o, o + 3).join(',')}`;
      }
    }
  }
  return { count, first };
}

// ---- Places on the chart --------------------------------------------------------------

// The built-in data set: its title, names and values; the pie is centred on (319, 239)
// with radii 75 and 30, whatever the values.
export const builtintitle = 'Диаграмма доли рынка различных стран по производству сахара';
export const slicenames = ['Куба', 'Индонезия', 'Украина', 'Россия', 'Белоруссия', 'США', 'Бразилия',
  'Мексика'];
export const slicevalues = [150, 50, 50, 50, 30, 20, 90, 40];
export const slices = slicevalues.length;

// The hot spot whose sample point (two left of and above it) lies halfway out along
// slice i's middle direction on its top face: well inside the slice (of the built-in data
// set, or of a chart of these values).
export function slicepoint(i, values = slicevalues) {
  const total = values.reduce((a, b) => a + b, 0);
  let start = 0;
  for (let j = 0; j < i; ++j) start += values[j] / total;
  const middle = (start + values[i] / total / 2) * 2 * Math.PI;
  return { x: Math.trunc(319 + 37.5 * Math.cos(middle)) + 2,
           y: Math.trunc(239 - 15 * Math.sin(middle)) + 2 };
}

// A background pixel of the inner area, away from the pie, the legend and the bar.
export const background = { x: 100, y: 300 };
// Inside the close box's hit area.
export const closebox = { x: 10, y: 10 };

// ---- The browser ----------------------------------------------------------------------

// Chromium: PIECHART_CHROMIUM, or chromium on the PATH; null when there is none.
export function findchromium() {
  const candidates = process.env.PIECHART_CHROMIUM
    ? [process.env.PIECHART_CHROMIUM]
    : (process.env.PATH ?? '').split(delimiter).flatMap((dir) =>
        ['chromium', 'chromium-browser'].map((name) => join(dir, name)));
  for (const path of candidates) {
    try {
      accessSync(path, constants.X_OK);
      return path;
    } catch {}
  }
  return null;
}

// playwright-core, installed beside this file by npm ci; null when it is not.
export async function loadplaywright() {
  if (!existsSync(new URL('./node_modules/playwright-core/package.json', import.meta.url)))
    return null;
  return import('playwright-core');
}

// Headless Chromium with a fresh profile and no traffic of its own. As root, Playwright
// adds --no-sandbox itself. device: the context's viewport and the like (a phone's, say),
// in place of a desktop window's.
export async function launch(playwright, executablePath, device = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'piechart-chromium-'));
  const context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    viewport: { width: 1400, height: 1100 },
    ...device,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, profile, close };
}

// The page's canvas as RGBA bytes.
export async function readcanvas(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// The first whole CSS pixel of the page inside screen pixel (x, y)'s cell of the canvas.
// The browser gives the pointer's place in whole CSS pixels, so where the canvas is
// scaled by a fraction some screen pixels have no CSS pixel at their middle.
export async function pagepoint(page, { x, y }) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: Math.ceil(box.left + (x * box.width) / width),
           y: Math.ceil(box.top + (y * box.height) / height) };
}

// The middle of screen pixel (x, y)'s cell of the canvas, in CSS pixels of the page: a
// touch keeps its fractions, so it lands on that pixel at any scale.
export async function cellmiddle(page, { x, y }) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + ((x + 0.5) * box.width) / width,
           y: box.top + ((y + 0.5) * box.height) / height };
}

// A 32-bit FNV-1a hash of an RGBA picture's pixels, taken four bytes at a time; the page
// works out the same of each picture it puts on the canvas (see recordpictures).
export function picturehash(rgba) {
  const words = new Uint32Array(rgba.buffer, rgba.byteOffset, rgba.length / 4);
  let hash = 0x811c9dc5;
  for (const word of words) hash = Math.imul(hash ^ word, 16777619);
  return hash >>> 0;
}

// An init script for the page: window.pictures gets the time and picturehash of every
// picture put on a canvas, so a test can tell which pictures were shown, in what order,
// even those on screen for less than the time it takes to read the canvas.
export function recordpictures() {
  window.pictures = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (picture, ...rest) {
    const bytes = picture.data;
    const words = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
    let hash = 0x811c9dc5;
    for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 16777619);
    window.pictures.push({ t: performance.now(), hash: hash >>> 0 });
    return put.call(this, picture, ...rest);
  };
}

// The run's platform events, without the page's 'show' entries.
export async function events(page) {
  return page.evaluate(() =>
    window.piechart.log.filter((e) => e.event !== 'show').map((e) => e.event));
}
