'use strict';
// The picture on the canvas for the user to keep: a PNG to download, at the chart's own
// 640 x 480 or a whole number of times that (every pixel of the chart a square block of
// pixels, as the page shows it), and the same PNG copied to the clipboard where the
// browser lets a page write images there. Neither has the pointer in it, which the
// program draws into its own screen: page.js gives the picture (chartpicture.from), the
// run's own without the pointer (Module.picture), or the canvas as it stands once the run
// has let go of it.
window.chartpicture = (function () {
  const download = document.getElementById('download');
  const copy = document.getElementById('copy');
  const scale = document.getElementById('scale');
  const kept = document.getElementById('kept');
  let source = () => null;

  // The picture n times as large, each pixel an n x n block.
  function scaled(picture, n) {
    if (n === 1) return picture;
    const w = picture.width, h = picture.height, wide = w * n;
    const out = new ImageData(wide, h * n);
    const from = new Uint32Array(picture.data.buffer, picture.data.byteOffset, w * h);
    const to = new Uint32Array(out.data.buffer);
    for (let y = 0; y < h; ++y) {
      const first = y * n * wide;
      for (let x = 0; x < w; ++x) to.fill(from[y * w + x], first + x * n, first + x * n + n);
      for (let r = 1; r < n; ++r) to.copyWithin(first + r * wide, first, first + wide);
    }
    return out;
  }

  // The PNG of the picture at the scale chosen, or null when there is no picture yet.
  function png() {
    const picture = source();
    if (!picture) return null;
    const big = scaled(picture, Number(scale.value));
    const sheet = document.createElement('canvas');
    sheet.width = big.width;
    sheet.height = big.height;
    sheet.getContext('2d').putImageData(big, 0, 0);
    return new Promise((resolve, reject) => sheet.toBlob((blob) =>
      (blob ? resolve(blob) : reject(new Error('the browser made no PNG'))), 'image/png'));
  }

  // As the desktop names its screenshots: piechart-YYYY-MM-DD-HHMMSS.png, local time.
  function filename() {
    const t = new Date();
    const two = (v) => String(v).padStart(2, '0');
    return `piechart-${t.getFullYear()}-${two(t.getMonth() + 1)}-${two(t.getDate())}-` +
      `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}.png`;
  }

  download.addEventListener('click', async () => {
    const made = png();
    if (!made) return;
    try {
      const url = URL.createObjectURL(await made);
      const link = document.createElement('a');
      link.href = url;
      link.download = filename();
      link.click();
      setTimeout(() => URL.revokeObjectURL(url), 60000);  // once the download has it
      kept.textContent = '';
    } catch (error) {
      kept.textContent = `Not saved (${error.message})`;
    }
  });

  // The clipboard takes the PNG while it is being made, as some browsers want it within
  // the press itself.
  copy.hidden = !(window.ClipboardItem && navigator.clipboard?.write);
  copy.addEventListener('click', async () => {
    const made = png();
    if (!made) return;
    try {
      await navigator.clipboard.write([new ClipboardItem({ 'image/png': made })]);
      kept.textContent = 'Copied.';
    } catch (error) {
      kept.textContent = `Not copied (${error.message})`;
    }
  });

  // getpicture: the picture as an ImageData, or null.
  return { from: (getpicture) => { source = getpicture; } };
})();
