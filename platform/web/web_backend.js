// The browser side of the web backend (web_backend.cpp): the canvas, the tone, the sleep
// that input ends early, and what the page hears. Every run of the program is a fresh
// instance with its own copy of this state.
mergeInto(LibraryManager.library, {
  $piechartweb: {
    canvas: null,
    context: null,
    picture: null,     // an ImageData over the backend's RGBA buffer in the heap
    // The AudioContext is made while the page is idle after the run's first picture, or
    // at the first press or key on the canvas if that comes sooner: making the first one
    // of a page takes the browser tens of milliseconds, which would otherwise fall in the
    // first pull-out's frames. Made before a user's gesture it may start suspended, as
    // browsers let sound start only from one; the next press or key resumes it.
    audio: null,
    gain: null,        // every tone's way to the speakers, made with the AudioContext
    oscillator: null,  // the tone that sounds now
    asleep: false,     // the AudioContext is suspended, or asked to be
    resting: 0,        // the timer that suspends the AudioContext
    detached: false,   // the run has let go of the canvas
    makeaudio: function() {
      var web = piechartweb;
      if (web.audio || web.detached) return;
      try {
        web.audio = new AudioContext();
      } catch (e) {
        return;  // no sound then: the tones are silent, the chart the same
      }
      web.gain = web.audio.createGain();
      web.gain.gain.value = 0.1;
      web.gain.connect(web.audio.destination);
      web.asleep = web.audio.state !== 'running';
    },
    // A running AudioContext keeps the machine's audio awake even when silent, so it rests
    // a second after the last tone (or the press that woke it) and wakes on the next press
    // or key, before the tone that follows it.
    wakeaudio: function() {
      var web = piechartweb;
      clearTimeout(web.resting);
      if (web.audio && web.asleep) {
        web.asleep = false;
        web.audio.resume();
      }
    },
    restaudio: function(ms) {
      var web = piechartweb;
      clearTimeout(web.resting);
      web.resting = setTimeout(function() {
        if (web.audio && !web.oscillator && !web.asleep) {
          web.asleep = true;
          web.audio.suspend();
        }
      }, ms);
    },
    unlock: null,      // the listener that wakes it (and makes it, before the page is idle)
    wake: null,        // ends the sleep of a poll
    stopped: false,    // the page has stopped this run: nothing of it runs again
    claimed: false,    // the run has taken the canvas over
    // The run takes the canvas over (Module.attaching) only with its first picture, or its
    // first sleep if that comes sooner: the whole first picture is drawn by then, so a run
    // that stops while it reads or draws leaves the chart on the canvas as it was, and
    // running. The page may refuse it (a later run was asked for): it is stopped then.
    // False when the run is not on the canvas.
    claim: function() {
      var web = piechartweb;
      if (!web.canvas || web.claimed || web.stopped) return !web.stopped;
      web.claimed = true;
      if (Module['attaching'] && Module['attaching']() === false) {
        Module['stop']();
        return false;
      }
      web.canvas.width = 640;
      web.canvas.height = 480;
      web.context = web.canvas.getContext('2d', {alpha: false});
      // A picture hands over only what changed: a canvas whose context the browser lost
      // and gave back blank is given the whole picture again.
      web.canvas.addEventListener('contextrestored', web.putwhole);
      // The AudioContext once the first picture is on its way to the screen.
      if (typeof requestIdleCallback === 'function') {
        requestIdleCallback(web.idleaudio, {timeout: 1000});
      } else {
        setTimeout(web.idleaudio, 200);
      }
      return true;
    },
    putwhole: function() {
      piechartweb.context.putImageData(piechartweb.picture, 0, 0);
    },
    idleaudio: function() {
      var web = piechartweb;
      if (web.audio || web.detached) return;  // a press or key came first, or the end
      web.makeaudio();
      web.restaudio(0);  // silent until a press or key wakes it
    },
    fingers: null,     // the listeners of touch
    backend: 0,        // the backend's state, for piechart_touch and piechart_picture
    // The screen's text (code page 866, as drwstring draws it) at a place in the heap, as
    // the page's. A mark (1 for one cell, 2 for two) stands before a character beyond the
    // code page, written in UTF-8: its lead byte tells how many bytes it takes.
    text: function(at) {
      var end = at;
      while (HEAPU8[end] !== 0) ++end;
      var bytes = HEAPU8.subarray(at, end), words = '', from = 0;
      var cp866 = new TextDecoder('ibm866'), utf8 = new TextDecoder('utf-8');
      for (var i = 0; i < bytes.length; ++i) {
        if (bytes[i] !== 1 && bytes[i] !== 2) continue;
        words += cp866.decode(bytes.subarray(from, i));
        var lead = bytes[i + 1] || 0;
        var size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        words += utf8.decode(bytes.subarray(i + 1, Math.min(i + 1 + size, bytes.length)));
        i += size;
        from = i + 1;
      }
      return words + cp866.decode(bytes.subarray(Math.min(from, bytes.length)));
    },
  },

  piechart_attach__deps: ['$piechartweb', 'piechart_touch', 'piechart_picture', '$JSEvents',
                          'piechart_detach'],
  piechart_attach: function(selector, rgba, backend) {
    var web = piechartweb;
    web.backend = backend;
    // The page stops this run when the next takes the canvas over (Module.stop), or when it
    // ends another way than its own. A stopped run lets go of the canvas and is never woken
    // again, so it ends where it sleeps.
    Module['stop'] = function() {
      if (web.stopped) return;
      web.stopped = true;
      JSEvents.removeAllEventListeners();
      _piechart_detach();
    };
    // The picture as the user keeps it, without the pointer the program draws into its
    // screen: a copy, which stays whole whatever the run does next.
    Module['picture'] = function() {
      if (web.stopped || web.detached) return null;
      var at = _piechart_picture(web.backend);
      if (!at) return null;
      return new ImageData(new Uint8ClampedArray(HEAPU8.slice(at, at + 640 * 480 * 4).buffer),
                           640, 480);
    };
    web.canvas = document.querySelector(UTF8ToString(selector));
    // The heap does not grow, so this view stays valid for the whole run.
    web.picture = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
    // Browsers let sound start only from a user's gesture: each press or key wakes the
    // audio, and makes it if the page has not been idle yet.
    web.unlock = function() {
      web.makeaudio();
      web.wakeaudio();
      web.restaudio(1000);
    };
    // A touch counts as a gesture only when the finger is lifted.
    web.canvas.addEventListener('pointerdown', web.unlock);
    web.canvas.addEventListener('pointerup', web.unlock);
    web.canvas.addEventListener('keydown', web.unlock);
    web.canvas.oncontextmenu = function(e) { e.preventDefault(); };  // the right button is the chart's
    // Touch through Pointer Events, whose places keep their fractions of a CSS pixel: the
    // first finger is the pointer, later ones are let be. A finger keeps the canvas as
    // its target until it is lifted, wherever it goes. Taking the press keeps the browser
    // from making mouse events of the touch as well, which would press a second time; the
    // canvas still gets the focus, for a keyboard a tablet may have.
    var what = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 2};
    web.fingers = function(e) {
      if (e.pointerType !== 'touch' || !e.isPrimary) return;
      if (e.type === 'pointerdown') {
        e.preventDefault();
        web.canvas.focus({preventScroll: true});
      }
      _piechart_touch(backend, what[e.type], e.clientX, e.clientY);
    };
    for (var type in what) web.canvas.addEventListener(type, web.fingers);
  },

  piechart_canvasbox__deps: ['$piechartweb'],
  piechart_canvasbox: function(box) {
    var r = piechartweb.canvas.getBoundingClientRect();
    HEAPF64[box >> 3] = r.left;
    HEAPF64[(box >> 3) + 1] = r.top;
    HEAPF64[(box >> 3) + 2] = r.width;
    HEAPF64[(box >> 3) + 3] = r.height;
  },

  piechart_show__deps: ['$piechartweb'],
  piechart_show: function(x, y, w, h) {
    if (!piechartweb.claim()) return;
    piechartweb.context.putImageData(piechartweb.picture, 0, 0, x, y, w, h);
    if (Module['note']) Module['note']('show');
  },

  // The PC speaker: a square wave, quieter than full scale.
  piechart_toneon__deps: ['$piechartweb', 'piechart_toneoff'],
  piechart_toneon: function(hz) {
    var web = piechartweb;
    if (web.oscillator) _piechart_toneoff();
    if (!web.audio || hz <= 0) return;
    web.wakeaudio();
    web.oscillator = web.audio.createOscillator();
    web.oscillator.type = 'square';
    web.oscillator.frequency.value = hz;
    web.oscillator.connect(web.gain);
    web.oscillator.start();
  },

  piechart_toneoff__deps: ['$piechartweb'],
  piechart_toneoff: function() {
    var web = piechartweb;
    if (!web.oscillator) return;
    web.oscillator.stop();
    web.oscillator.disconnect();
    web.oscillator = null;
    web.restaudio(1000);
  },

  piechart_note: function(line) {
    if (Module['note']) Module['note'](UTF8ToString(line));
  },

  // Sleeps until piechart_wake or the time is up. The waking runs as a task of its own,
  // since the program may go on only once no compiled code is on the stack.
  piechart_waitinput__deps: ['$piechartweb', '$callUserCallback'],
  piechart_waitinput: function(ms) {
    piechartweb.claim();
    Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var done = function() {
        if (piechartweb.wake !== done || piechartweb.stopped) return;
        piechartweb.wake = null;
        clearTimeout(timer);
        callUserCallback(wakeUp);
      };
      piechartweb.wake = done;
      timer = setTimeout(done, ms);
    });
  },

  // Sleeps ms, unless the run is stopped meanwhile (then for good).
  piechart_sleep__deps: ['$piechartweb', '$callUserCallback'],
  piechart_sleep: function(ms) {
    piechartweb.claim();
    Asyncify.handleSleep(function(wakeUp) {
      setTimeout(function() {
        if (!piechartweb.stopped) callUserCallback(wakeUp);
      }, ms);
    });
  },

  piechart_wake__deps: ['$piechartweb'],
  piechart_wake: function() {
    var done = piechartweb.wake;
    if (done) Promise.resolve().then(done);
  },

  piechart_detach__deps: ['$piechartweb', 'piechart_toneoff'],
  piechart_detach: function() {
    var web = piechartweb;
    _piechart_toneoff();
    if (web.canvas) {
      web.canvas.removeEventListener('pointerdown', web.unlock);
      web.canvas.removeEventListener('pointerup', web.unlock);
      web.canvas.removeEventListener('keydown', web.unlock);
      web.canvas.removeEventListener('contextrestored', web.putwhole);
      for (var type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'])
        web.canvas.removeEventListener(type, web.fingers);
    }
    clearTimeout(web.resting);
    web.detached = true;  // and no AudioContext is made for it any more
    if (web.audio) web.audio.close();
    web.audio = null;
  },

  // The chart in words once it is laid out, for the page to tell beside the canvas.
  piechart_describe__deps: ['$piechartweb'],
  piechart_describe: function(title, names, values, shares, n) {
    if (!Module['describe']) return;
    var slices = [];
    for (var i = 0; i < n; ++i) {
      slices.push({name: piechartweb.text(HEAPU32[(names >> 2) + i]),
                   value: HEAPF64[(values >> 3) + i], share: HEAPF64[(shares >> 3) + i]});
    }
    Module['describe']({title: piechartweb.text(title), slices: slices});
  },

  // SliceEvent's numbers, in its order.
  piechart_announce: function(what, k) {
    if (Module['announce']) Module['announce'](['named', 'pulledout', 'back'][what], k);
  },

  piechart_finished: function(status) {
    if (Module['finished']) Module['finished'](status);
  },
});
