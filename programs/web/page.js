'use strict';
// The page around the chart: fits the canvas to the window, starts a run of the program
// (createPiechart, from piechart.js) and, when a run ends, says so and offers another. A
// data file picked or dropped on the page starts a run of the program that reads data
// files (createPiechartData, from piechart-data.js, loaded then): the file goes into the
// new run's own file system, in a folder of its own, and the program gets its name as its
// last argument, after the reading options the fields under "Reading options" give
// (--delimiter, --decimal, --encoding, --column, --other-name), so it reads it, titles it and refuses
// it as the desktop program does. The run on the canvas goes on until the new one takes
// the canvas over with its first picture; a refused file never does, and its line (the
// program's stderr) is shown under the chart that goes on. The colours and the legend
// chosen under the chart go to every run as its first arguments, --palette NAME and
// --legend FORM; another choice starts the chart on the canvas again. Every run has the
// keys (--keys), and where the reader asks for reduced motion the pull-out goes without
// its frames (--no-animation); "--" comes before the reading options and the file, which
// is always the last argument.
//
// Letters beyond code page 866 (the font record's) are drawn with the glyph file's glyphs,
// which the page has as one file a block of 256 code points in glyphs/: before a run for
// a file, the page fetches the blocks of the characters its text and name have that code
// page 866 lacks, and puts them in the run's own file system, where the program looks.
//
// Cells pasted on the page (copied from a spreadsheet: tab-separated text on the clipboard)
// are a file of that text named "Pasted cells", given as a dropped file is; a paste into
// one of the page's fields stays the field's.
//
// The last file given is the one the page answers for: a run asked for before a later
// one never takes the canvas over, and its line is not shown. A run that ends another way
// than the program's own (it aborted, ran out of memory, trapped, threw what nothing
// caught, or exited with a status and no line) gets a line of the page's naming the file:
// under the chart that goes on when it had not yet taken the canvas, in place of the help
// when it had.
//
// What the run on the canvas tells of its chart goes to the words beside it (page_words.js),
// and its picture to the buttons that keep it (page_picture.js).
//
// window.piechart is what tests and the curious can read: the platform events of the
// run on the canvas (the headless runner's log words, and 'show' for each picture put on
// the canvas) with their times, its exit status once it has ended, the last refusal, and
// how many runs asked for have no outcome yet (pending).
(function () {
  const canvas = document.getElementById('screen');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  const picker = document.getElementById('file');
  const reading = document.getElementById('reading');
  const palette = document.getElementById('palette');  // the slices' colours for each run
  const legend = document.getElementById('legend');  // the legend's form for each run
  const piechart = (window.piechart =
    { log: [], status: null, runs: 0, refused: null, pending: 0, start });
  // The data program reads at most 1 MB; a byte more tells it the file is larger.
  const datafilelimit = 1 << 20;
  // Where the data program finds the file (main.cpp): a folder of its own, so that no name
  // meets the file system's own entries (/tmp, /dev, the font at /8x16.rk).
  const datafolder = '/file';
  // Where the data program finds the glyph blocks (main.cpp).
  const glyphfolder = '/glyphs';
  // The characters the font record holds, which need no block.
  const cp866 = new Set(new TextDecoder('ibm866').decode(Uint8Array.from({ length: 256 }, (_, i) => i)));
  let blocklist = null;  // the blocks glyphs/ has: a promise of their numbers
  let shown = null;  // the run on the canvas
  let latest = 0;    // the ticket of the run asked for last, whose outcome the page shows

  // The canvas as large as the window lets it be with the lines under it: in portrait its
  // width sets the size, in landscape its height. A window too short for lines under the
  // chart (a phone on its side; page.css says when) has them beside it, in a column of
  // their own, and the chart takes the rest. Where the canvas fits at its own size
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
    const lines = document.getElementById('lines');
    const beside = getComputedStyle(canvas.parentElement).display === 'flex';
    const fits = beside
      ? Math.min((root.clientWidth - lines.offsetWidth - 24) / 640, (root.clientHeight - 12) / 480)
      : Math.min(root.clientWidth / 640, (root.clientHeight - lines.offsetHeight - 30) / 480);
    const scale = fits >= 1 ? Math.floor(fits * ratio) / ratio : Math.max(fits, 0.1);
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 480 * scale + 'px';
  }

  // The words of the line under the chart, as they read.
  const words = () => message.textContent.replace(/\s+/g, ' ').trim();
  const help = words();

  // What the line under the chart says; true when that changed it.
  function say(text) {
    if (words() === text && !document.body.classList.contains('refused')) return false;
    document.body.classList.remove('refused');
    message.textContent = text;
    return true;
  }

  // The run on the canvas ended: with the program's status, or with the page's line on
  // what stopped it.
  function ended(status, line) {
    piechart.status = status;
    document.body.classList.add('ended');
    say(line ?? (status === 0
      ? 'The chart has ended.'
      : 'The chart could not start here (exit status ' + status + ').'));
    again.hidden = false;
    again.focus();
    fit();
  }

  // A run asked for: its ticket, the latest.
  function ask() {
    piechart.pending += 1;
    return ++latest;
  }

  // The run's outcome is known: it took the canvas, was refused or stopped, or was set
  // aside. True when it was the last one asked for, the one the page answers for.
  function settle(run) {
    if (!run.settled) {
      run.settled = true;
      piechart.pending -= 1;
    }
    return run.ticket === latest;
  }

  // A run that ended before it took the canvas: its line, under the chart that goes on.
  function refused(run, line) {
    if (!settle(run)) return;
    piechart.refused = line;
    message.textContent = line;
    document.body.classList.add('refused');
    fit();
  }

  // The run's first picture: it takes the canvas over from the one there. A run asked for
  // before the last one does not (false: the backend stops it), unless the canvas has none
  // yet; the line under the chart is then the later run's.
  function takeover(run) {
    const last = settle(run);
    if (!last && shown) return false;
    if (shown) shown.module.stop();
    shown = run;
    piechart.log = run.log;
    piechart.status = null;
    piechart.runs += 1;
    if (run.description) chartwords.describe(run.description);
    let changed = !again.hidden;
    document.body.classList.remove('ended');
    if (last) changed = say(help) || changed;
    again.hidden = true;
    // The canvas is fitted again only when the lines under it changed: the first picture
    // of the page's first run waits for no layout of the page.
    if (changed) fit();
    canvas.focus();
    return true;
  }

  // The line of a run that stopped: why, with the data file's name.
  function stoppedline(run, why) {
    const name = run.settings.file?.name;
    if (run === shown) {
      return name ? `piechart: ${name}: the chart program stopped (${why})`
        : `The chart stopped (${why}).`;
    }
    return name ? `piechart: ${name}: could not be read (the chart program stopped: ${why})`
      : `The chart could not start here (the chart program stopped: ${why}).`;
  }

  // What the runtime hands over when the program stops: the abort's reason ('OOM' when the
  // heap, which does not grow, is full), the trap (a RuntimeError), or what was thrown (a
  // number for a C++ exception).
  function why(thrown) {
    if (thrown === 'OOM') return 'out of memory';
    if (typeof thrown === 'number') return 'an exception nothing caught';
    const text = String(thrown?.message ?? thrown ?? '');
    return text === '' ? 'an internal error' : text;
  }

  // The program's own end, through the kit: its status, and on a refusal its line.
  function finished(run, status) {
    if (run.over) return;
    run.over = true;
    if (run === shown) {
      ended(status);
    } else if (status !== 0 && run.errors.length > 0) {
      refused(run, run.errors[run.errors.length - 1]);
    } else {
      refused(run, stoppedline(run, 'exit status ' + status));
    }
  }

  // Any other end. The run lets go of the canvas's events and is never woken again; what
  // it put on the canvas is a whole picture (the backend shows none between two).
  function stopped(run, reason) {
    if (run.over) return;
    run.over = true;
    run.module?.stop?.();
    if (run === shown) {
      ended(null, stoppedline(run, reason));
    } else {
      refused(run, stoppedline(run, reason));
    }
  }

  // A part of the page that would not load, as the server has it.
  async function unavailable(part) {
    try {
      const response = await fetch(part, { method: 'HEAD', cache: 'no-store' });
      return part + (response.ok ? ' could not be started in this browser' : ' is missing');
    } catch {
      return part + ' could not be fetched';
    }
  }

  // A run whose program did not load.
  async function unloaded(run, part) {
    const what = await unavailable(part);
    run.over = true;
    const name = run.settings.file?.name;
    if (name) {
      refused(run, `piechart: ${name}: could not be read (${what})`);
    } else if (settle(run)) {
      say('The chart could not be loaded (' + what + '); reload the page to try again.');
    }
  }

  // The chart's wasm, fetched and compiled once, while the page's scripts load (the page's
  // head preloads it); every run of the chart is made from its module. Fails with the part
  // that did not load, and is asked for again by the next run then. The data program's
  // wasm comes with its runs, as the runtime fetches it.
  let chartmodule = null;
  function chartwasm() {
    if (!chartmodule) {
      chartmodule = fetch('piechart.wasm', { credentials: 'same-origin' }).then((response) => {
        if (!response.ok) throw new Error('piechart.wasm');
        // A server that sends the wasm as another type has it compiled from its bytes.
        return (response.headers.get('Content-Type') ?? '').startsWith('application/wasm')
          ? WebAssembly.compileStreaming(response)
          : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
      }).catch(() => {
        chartmodule = null;
        throw new Error('piechart.wasm');
      });
      chartmodule.catch(() => {});  // told by the run that waits for it
    }
    return chartmodule;
  }
  chartwasm();

  // The program with the data-file readers, loaded the first time a file is given.
  let dataprogram = null;
  function loaddataprogram() {
    dataprogram ??= new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'piechart-data.js';
      script.onload = () => resolve(window.createPiechartData);
      script.onerror = () => {
        dataprogram = null;
        script.remove();
        reject(new Error('piechart-data.js'));
      };
      document.head.appendChild(script);
    });
    return dataprogram;
  }

  // The characters of a data file's texts: all of its text (decoded below), its name and
  // the merged slice's (--other-name), as they are and in NFC, as the program reads them;
  // a JSON text's strings with their escapes undone.
  function characters(file, options) {
    const text = decoded(file.bytes, options);
    const other = options.indexOf('--other-name');
    const texts = [text, file.name, other >= 0 ? options[other + 1] : ''];
    if (/\.json$/i.test(file.name) || /^\s*[{[]/.test(text)) {
      const strings = (value) => {
        if (typeof value === 'string') texts.push(value);
        else if (value && typeof value === 'object') {
          for (const [key, inner] of Object.entries(value)) {
            texts.push(key);
            strings(inner);
          }
        }
      };
      try {
        strings(JSON.parse(text));
      } catch {
        // Not JSON: the program says so.
      }
    }
    const all = new Set();
    for (const t of texts) for (const c of t + t.normalize('NFC')) all.add(c);
    return all;
  }

  // The file's bytes as the program decodes them (app/text_encoding.h): in the encoding
  // --encoding names, else UTF-16 by its byte-order mark, else UTF-8; '' for bytes that
  // are none of these, or in an encoding the browser does not know (the program refuses
  // the file, or shows what the blocks miss as the replacement glyph).
  function decoded(bytes, options) {
    const at = options.indexOf('--encoding');
    const name = at >= 0 ? options[at + 1].toLowerCase() : '';
    const mark = (...b) => b.every((v, i) => bytes[i] === v);
    const label = name !== '' ? name
      : mark(0xFF, 0xFE) ? 'utf-16le' : mark(0xFE, 0xFF) ? 'utf-16be' : 'utf-8';
    const utf32 = /^utf-?32(le|be)?$/.exec(label);
    try {
      if (!utf32) return new TextDecoder(label, { fatal: true }).decode(bytes);
      // UTF-32, which browsers do not decode: without the order named, the mark's or
      // little endian.
      const big = utf32[1] === 'be' || (!utf32[1] && mark(0, 0, 0xFE, 0xFF));
      const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength & ~3);
      let text = '';
      for (let i = 0; i < view.byteLength; i += 4)
        text += String.fromCodePoint(view.getUint32(i, !big));
      return text.replace(/^\uFEFF/, '');
    } catch {
      return '';
    }
  }

  // The glyph blocks a data file's run needs, fetched: those of its characters outside code
  // page 866, with the blocks of the replacement glyph (U+FFFD) and of the ellipsis that
  // shortens a long file name (U+2026) once any is needed, and the ellipsis's always for
  // the legend with names, which may shorten a name. [{name, bytes}].
  async function glyphblocks(file, options) {
    const wanted = new Set();
    for (const c of characters(file, options)) if (!cp866.has(c)) wanted.add(c.codePointAt(0) >> 8);
    if (wanted.size === 0 && legend.value !== 'names') return [];
    wanted.add(0xFFFD >> 8).add(0x2026 >> 8);
    blocklist ??= fetch('glyphs/blocks.json').then((r) => (r.ok ? r.json() : []), () => []);
    const present = new Set(await blocklist);
    const blocks = await Promise.all([...wanted].filter((b) => present.has(b)).map(async (b) => {
      const name = b.toString(16).padStart(4, '0') + '.glyphs';
      try {
        const response = await fetch('glyphs/' + name);
        return response.ok ? { name, bytes: new Uint8Array(await response.arrayBuffer()) } : null;
      } catch {
        return null;  // a block that does not come shows its characters as the replacement
      }
    }));
    return blocks.filter((b) => b);
  }

  // A run of the program: a fresh instance on the same canvas. settings adds to the
  // instance's own; settings.file ({name, bytes}) is the data file to give it.
  async function start(settings = {}, ticket = ask()) {
    const { file, options = [], ...rest } = settings;
    const run = { ticket, settings, module: null, log: [], errors: [], settled: false, over: false };
    const program = file ? 'piechart-data' : 'piechart';
    let create;
    let glyphs = [];
    try {
      [create, glyphs] = file
        ? await Promise.all([loaddataprogram(), glyphblocks(file, options)])
        : [window.createPiechart, []];
      if (typeof create !== 'function') throw new Error(program + '.js');
    } catch (error) {
      unloaded(run, error.message);
      return;
    }
    // A later run was asked for meanwhile: this one is not started.
    if (ticket !== latest) {
      settle(run);
      return;
    }
    // "-" would be standard input to the program, which a page has not got: the file of
    // that name is given as ./-, and the program's lines name it as the user did.
    const argument = file?.name === '-' ? './-' : file?.name;
    const named = (line) => argument === file?.name ? line
      : line.replace(`piechart: ${argument}: `, `piechart: ${file.name}: `);
    // The chart's instance from its compiled module.
    const instantiateWasm = file ? undefined : (imports, receive) => {
      chartwasm().then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance), () => unloaded(run, 'piechart.wasm'));
      return {};
    };
    create({
      instantiateWasm,
      ...rest,
      thisProgram: 'piechart',
      arguments: ['--palette', palette.value, '--legend', legend.value, '--keys',
        ...(matchMedia('(prefers-reduced-motion: reduce)').matches ? ['--no-animation'] : []),
        '--', ...(file ? [...options, argument] : [])],
      preRun: [(module) => {
        run.module = module;
        if (!file) return;
        module.FS_createPath('/', datafolder.slice(1), true, true);
        module.FS_createDataFile(datafolder, file.name, file.bytes, true, false);
        if (glyphs.length === 0) return;
        module.FS_createPath('/', glyphfolder.slice(1), true, true);
        for (const block of glyphs)
          module.FS_createDataFile(glyphfolder, block.name, block.bytes, true, false);
      }],
      attaching: () => takeover(run),
      note: (event) => run.log.push({ t: performance.now(), event }),
      finished: (status) => finished(run, status),
      // The chart in words comes before the run takes the canvas; the page shows it then.
      // Once the run is on the canvas, a description is another level of its chart.
      describe: (description) => {
        run.description = description;
        if (run === shown) chartwords.describe(description, true);
      },
      announce: (what, k) => { if (run === shown) chartwords.announce(what, k); },
      // An abort before the run began is the program failing to load (told below).
      onAbort: (reason) => { if (run.module) stopped(run, why(reason)); },
      // The runtime's way out: with every exit (the status and an ExitStatus to unwind the
      // program with, which must be thrown), and with whatever stopped the program. Every
      // run passes here with status 0 when main first hands the browser its turn; another
      // status not through the kit is the program's end all the same.
      quit: (status, thrown) => {
        if (thrown?.name !== 'ExitStatus') {
          console.error(thrown);
          stopped(run, why(thrown));
          return;
        }
        if (status !== 0 && !run.over) {
          if (run === shown) stopped(run, 'exit status ' + status);
          else finished(run, status);
        }
        throw thrown;
      },
      print: (text) => console.log(text),
      printErr: (text) => {
        if (!run.over) run.errors.push(named(text));
        console.warn(text);
      },
    }).then(() => {}, (error) => {
      if (run.module) stopped(run, why(error));
      else unloaded(run, program + '.wasm');
    });
  }

  // The options the page's fields give, each with its value, those left empty left out.
  function readingoptions() {
    const options = [];
    for (const [name, field] of [['delimiter'], ['decimal'], ['encoding'], ['column'],
      ['other-name', 'othername']]) {
      const value = document.getElementById(field ?? name).value.trim();
      if (value !== '') options.push('--' + name, value);
    }
    return options;
  }

  // A data file from the picker or a drop: its name as it is (no folder comes with it),
  // its bytes up to one past the bound, and the options as the fields stand. Its ticket is
  // taken now, so the last file given is the last asked for, however long each takes to
  // read.
  async function open(chosen) {
    if (!chosen) return;
    const ticket = ask();
    let bytes;
    try {
      bytes = new Uint8Array(await chosen.slice(0, datafilelimit + 1).arrayBuffer());
    } catch (error) {
      const run = { ticket, settled: false };
      refused(run, `piechart: ${chosen.name}: cannot read it: ${error.message}`);
      return;
    }
    start({ file: { name: chosen.name, bytes }, options: readingoptions() }, ticket);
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

  // Cells pasted anywhere but into a field: the clipboard's text as a file, which takes
  // its ticket as a drop does.
  const pastedname = 'Pasted cells';
  document.addEventListener('paste', (e) => {
    if (e.target instanceof Element && e.target.closest('input, select, textarea')) return;
    const text = e.clipboardData?.getData('text/plain') ?? '';
    if (text === '') return;
    e.preventDefault();
    open(new File([text], pastedname, { type: 'text/plain' }));
  });

  // The picture to keep: the run's own without the pointer while it runs, else the canvas
  // as the run's last picture left it (without the pointer, when the program ended it).
  chartpicture.from(() => {
    if (!shown) return null;
    return (shown.over ? null : shown.module?.picture?.()) ??
      canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  });

  again.addEventListener('click', () => start(shown ? shown.settings : {}));
  // Other colours are another run of the chart on the canvas, with its file if it has one.
  palette.addEventListener('change', () => start(shown ? shown.settings : {}));
  // So is the other legend.
  legend.addEventListener('change', () => start(shown ? shown.settings : {}));
  window.addEventListener('resize', fit);
  reading.addEventListener('toggle', fit);
  fit();
  start();
})();
