'use strict';
// The page around the chart: fits the canvas to the window, starts a run of the program
// (createPiechart, from piechart.js) and, when a run ends, says so and offers another.
//
// window.piechart is what tests and the curious can read: the run's platform events
// (the headless runner's log words, and 'show' for each picture put on the canvas) with
// their times, and the exit status once the run has ended.
(function () {
  const canvas = document.getElementById('screen');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  const help = message.textContent.replace(/\s+/g, ' ').trim();
  const piechart = (window.piechart = { log: [], status: null, runs: 0, start });

  // The canvas as large as the window lets it be with the line under it: in portrait its
  // width sets the size, in landscape its height. Where the canvas fits at its own size
  // or larger, the scale is the largest whole number of device pixels per pixel of the
  // chart, so every pixel is a square of the same size; on a smaller screen (a phone) it
  // is the largest scale that fits, each pixel still shown as a block.
  //
  // The window's size is that of the root element's box, which on a phone is the screen's
  // as the viewport tag asks, whatever the page holds (innerWidth there grows with a page
  // wider than the screen: a canvas too wide would keep itself too wide).
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const line = document.getElementById('line').offsetHeight + 24;
    const fits = Math.min(root.clientWidth / 640, (root.clientHeight - line) / 480);
    const scale = fits >= 1 ? Math.floor(fits * ratio) / ratio : Math.max(fits, 0.1);
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 480 * scale + 'px';
  }

  function ended(status) {
    piechart.status = status;
    document.body.classList.add('ended');
    message.textContent = status === 0
      ? 'The chart has ended.'
      : 'The chart could not start here (exit status ' + status + ').';
    again.hidden = false;
    again.focus();
    fit();
  }

  // A run of the program: a fresh instance on the same canvas. settings adds to the
  // instance's own (files to put in its file system before it starts, say).
  function start(settings = {}) {
    piechart.log = [];
    piechart.status = null;
    piechart.runs += 1;
    document.body.classList.remove('ended');
    message.textContent = help;
    again.hidden = true;
    fit();
    if (typeof createPiechart !== 'function') {
      message.textContent = 'The chart could not be loaded (piechart.js is missing).';
      return;
    }
    const run = createPiechart({
      ...settings,
      note: (event) => piechart.log.push({ t: performance.now(), event }),
      finished: ended,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    });
    run.catch((error) => {
      message.textContent = 'The chart could not be loaded: ' + error;
    });
    canvas.focus();
  }

  again.addEventListener('click', () => start());
  window.addEventListener('resize', fit);
  fit();
  start();
})();
