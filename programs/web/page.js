'use strict';
// The page around the chart: fits the canvas to the window, starts a run of the program
// (createPiechart, from piechart.js) and, when a run ends, says so and offers another. A
// data file picked or dropped on the page starts a run of the program that reads data
// files (createPiechartData, from piechart-data.js, loaded then): the file goes into the
// new run's own file system under its name and the program gets that name as its
// argument, so it reads it, titles it and refuses it as the desktop program does. The
// run on the canvas goes on until the new one takes the canvas over; a refused file never
// does, and its line (the program's stderr) is shown under the chart that goes on.
//
// window.piechart is what tests and the curious can read: the platform events of the
// run on the canvas (the headless runner's log words, and 'show' for each picture put on
// the canvas) with their times, its exit status once it has ended, and the last refusal.
(function () {
  const canvas = document.getElementById('screen');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  const picker = document.getElementById('file');
  const help = message.textContent.replace(/\s+/g, ' ').trim();
  const piechart = (window.piechart = { log: [], status: null, runs: 0, refused: null, start });
  // The data program reads at most 1 MB; a byte more tells it the file is larger.
  const datafilelimit = 1 << 20;
  let shown = null;  // the run on the canvas: { module, settings }

  // The canvas as large as the window lets it be with the lines under it: in portrait its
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
    const line = document.getElementById('line').offsetHeight +
      document.getElementById('data').offsetHeight + 30;
    const fits = Math.min(root.clientWidth / 640, (root.clientHeight - line) / 480);
    const scale = fits >= 1 ? Math.floor(fits * ratio) / ratio : Math.max(fits, 0.1);
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 480 * scale + 'px';
  }

  function say(text) {
    document.body.classList.remove('refused');
    message.textContent = text;
  }

  function ended(status) {
    piechart.status = status;
    document.body.classList.add('ended');
    say(status === 0
      ? 'The chart has ended.'
      : 'The chart could not start here (exit status ' + status + ').');
    again.hidden = false;
    again.focus();
    fit();
  }

  // A run that ended before it took the canvas: the program refused its data file.
  function refused(errors) {
    piechart.refused = errors.length > 0 ? errors[errors.length - 1] : 'the data file was refused';
    message.textContent = piechart.refused;
    document.body.classList.add('refused');
    fit();
  }

  // The run takes the canvas over from the one there.
  function takeover(run) {
    if (shown && shown.module) shown.module.stop();
    shown = run;
    piechart.log = run.log;
    piechart.status = null;
    piechart.runs += 1;
    document.body.classList.remove('ended');
    say(help);
    again.hidden = true;
    fit();
    canvas.focus();
  }

  // The program with the data-file readers, loaded the first time a file is given.
  let dataprogram = null;
  function loaddataprogram() {
    dataprogram ??= new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'piechart-data.js';
      script.onload = () => resolve(window.createPiechartData);
      script.onerror = () => {
        dataprogram = null;
        reject(new Error('piechart-data.js could not be loaded'));
      };
      document.head.appendChild(script);
    });
    return dataprogram;
  }

  // A run of the program: a fresh instance on the same canvas. settings adds to the
  // instance's own; settings.file ({name, bytes}) is the data file to give it.
  async function start(settings = {}) {
    const { file, ...rest } = settings;
    let create;
    try {
      create = file ? await loaddataprogram() : window.createPiechart;
      if (typeof create !== 'function') throw new Error('piechart.js is missing');
    } catch (error) {
      say('The chart could not be loaded (' + error.message + ').');
      return;
    }
    const run = { module: null, settings, log: [], errors: [] };
    const instance = create({
      ...rest,
      thisProgram: 'piechart',
      arguments: file ? [file.name] : [],
      preRun: file ? [(module) => module.FS_createDataFile('/', file.name, file.bytes, true, false)] : [],
      attaching: () => takeover(run),
      note: (event) => run.log.push({ t: performance.now(), event }),
      finished: (status) => (run === shown ? ended(status) : refused(run.errors)),
      print: (text) => console.log(text),
      printErr: (text) => {
        run.errors.push(text);
        console.warn(text);
      },
    });
    instance.then((module) => { run.module = module; }, (error) => {
      say('The chart could not be loaded: ' + error);
    });
  }

  // A data file from the picker or a drop: its name as it is (no folder comes with it),
  // its bytes up to one past the bound.
  async function open(chosen) {
    if (!chosen) return;
    const bytes = new Uint8Array(await chosen.slice(0, datafilelimit + 1).arrayBuffer());
    start({ file: { name: chosen.name, bytes } });
  }

  picker.addEventListener('change', () => {
    open(picker.files[0]);
    picker.value = '';  // the same file picked again is a change too
  });
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', (e) => {
    if (e.relatedTarget === null) document.body.classList.remove('dropping');
  });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dropping');
    open(e.dataTransfer.files[0]);
  });

  again.addEventListener('click', () => start(shown ? shown.settings : {}));
  window.addEventListener('resize', fit);
  fit();
  start();
})();
