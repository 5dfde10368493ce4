'use strict';
// The chart in words, beside its picture: for a screen reader, which sees nothing of a
// canvas, and for the eyes where the picture says too little. From the data set of the
// run on the canvas (page.js hands on what the program tells, web_backend.h):
//
// - the canvas's accessible name and the page's title, from the chart's title and its
//   number of slices;
// - the data as a table (name, value, share), which a screen reader reaches where it
//   stands and a button shows;
// - a polite live region that says what the program does with a slice, in the program's
//   own events: the bar names it (under the pointer, or whatever else shows the bar), it
//   is pulled out, it is back in the pie;
// - on a touch screen, where nothing rests on a slice and the pull-out clears the bar as
//   soon as the tap has named it, a line under the chart that keeps the last slice named,
//   with its share, until another is.
//
// A new data set on the canvas starts all of it afresh, and so does another level of the
// chart (the members of its "Other", or back to the chart above them), which the live
// region names with its number of slices: "budget: Other: 4 slices".
window.chartwords = (function () {
  const canvas = document.getElementById('screen');
  const said = document.getElementById('said');
  const named = document.getElementById('named');
  const table = document.getElementById('table');
  const shower = document.getElementById('showdata');
  const untitled = document.title;
  let slices = [];
  // The words of a level just opened, which the slice the bar names at once follows in the
  // same words rather than taking their place before they are read.
  let levelwords = '';

  // A share as the words give it, out of a hundred with two decimals: "31.25 %".
  const share = (s) => (s.share * 100).toFixed(2) + ' %';
  // A slice by its name; one without a name, by its place.
  const called = (k) => slices[k]?.name || `Slice ${k + 1}`;

  // The live region says text. The same words again are changed by a no-break space at
  // their end, so the region changes and is read once more.
  function say(text) {
    said.textContent = said.textContent === text ? text + '\u00a0' : text;
  }

  function cell(row, text, kind = 'td') {
    const c = document.createElement(kind);
    c.textContent = text;
    row.append(c);
    return c;
  }

  // The run on the canvas has this data set ({title, slices: [{name, value, share}]});
  // level: it is another level of the chart already there.
  function describe({ title, slices: given }, level = false) {
    slices = given;
    const count = `a three-dimensional pie chart of ${slices.length} ${slices.length === 1 ? 'slice' : 'slices'}`;
    canvas.setAttribute('aria-label', title ? `${title}: ${count}` : count[0].toUpperCase() + count.slice(1));
    document.title = title || untitled;
    table.caption.textContent = title || 'The chart\'s data';
    const body = table.tBodies[0];
    body.replaceChildren();
    for (const s of slices) {
      const row = body.insertRow();
      cell(row, s.name, 'th').scope = 'row';
      cell(row, String(s.value)).className = 'number';
      cell(row, share(s)).className = 'number';
    }
    said.textContent = '';
    named.textContent = named.dataset.empty;
    levelwords = level ? `${title}: ${slices.length} ${slices.length === 1 ? 'slice' : 'slices'}` : '';
    if (level) say(levelwords);
  }

  // What the program did with slice k: 'named' (the bar shows it), 'pulledout', 'back'.
  function announce(what, k) {
    if (!slices[k]) return;
    const level = levelwords;
    levelwords = '';
    if (what === 'named') {
      const words = `${called(k)}, ${share(slices[k])}`;
      say(level ? `${level}; ${words}` : words);
      named.textContent = words;
    } else if (what === 'pulledout') {
      say(`${called(k)} pulled out`);
    } else if (what === 'back') {
      say(`${called(k)} back in the pie`);
    }
  }

  named.dataset.empty = named.textContent;
  shower.addEventListener('click', () => {
    const shown = table.parentElement.classList.toggle('unseen') === false;
    shower.textContent = shown ? 'Hide the table' : 'Show the data as a table';
    if (shown) table.scrollIntoView({ block: 'nearest' });
  });

  return { describe, announce };
})();
