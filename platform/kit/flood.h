// The flood fill's search by runs of pixels, shared by fillarea (fill.cpp) and the fill
// kept within a box (shortcuts/bounded_fill.cpp): a 4-connected fill with an explicit
// stack of bounded size instead of recursion, cut to the viewport as it stands.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/kit/internal.h"
#include "platform/kit/shortcuts/shortcuts.h"
#include "platform/kit/shortcuts/wide_scan.h"
#include "platform/kit/stores.h"

namespace kit::detail {

// The row scans the fill makes, each over x = from .. to of one row (both included,
// inside the viewport). A scan returns the first (or, leftward, the last) pixel that
// matches, or the x just beyond the range. With the shortcuts it goes sixteen or
// thirty-two pixels at a time as far as it can (wide_scan.h), and on pixel by pixel.
class Scan {
  public:
    Scan(const Stops& stops, bool quick) : stops_(stops), wide_(stops), quick_(quick) {}

    // The first pixel at or right of from that stops the fill (stop) or that does not.
    int first(const std::uint8_t* row, int from, int to, bool stop) const {
        int x = from;
        if (quick_ && kit::shortcuts::scanfirst(wide_, row, &x, to, stop)) return x;
        while (x <= to && stops_.at(row + x) != stop) ++x;
        return x;
    }

    // The last pixel at or left of from that stops the fill (to <= from), or to - 1.
    int laststop(const std::uint8_t* row, int from, int to) const {
        int x = from;
        if (quick_ && kit::shortcuts::scanlaststop(wide_, row, &x, to)) return x;
        while (x >= to && !stops_.at(row + x)) --x;
        return x;
    }

  private:
    Stops stops_;
    kit::shortcuts::WideStops wide_;
    bool quick_;
};

// What a fill kept within a box writes down as it paints, so that all of it can be taken
// back: every run, and the screen's bytes under the runs as they were, one after another
// in the order of the runs (written in sequence, so that they take as few cache lines as
// the pixels do).
struct Undo {
    Run* runs;
    std::uint8_t* under;
    int count;
    std::size_t bytes;  // how many of under are written
};

class Flood {
  public:
    // quick: with the shortcuts (kit::shortcuts::on()), which also have the fill write down
    // the runs it paints for keeping. undo: a fill kept within the box, as bounded_fill.cpp
    // makes it; escaped() says when a run reached beyond it, and the fill stops there.
    Flood(const Stops& stops, bool quick, Undo* undo = nullptr, View box = {})
        : stops_(stops),
          scan_(stops, quick),
          fill_(stops.fill()),
          quick_(quick),
          record_(quick ? kit::shortcuts::fillrecord() : nullptr),
          undo_(undo),
          box_(box) {}

    bool paintable(int x, int y) const { return !stops_.at(machine.screen + offset(x, y)); }

    // Precondition: (x, y) lies in the viewport and is paintable, and so is (x - 1, y)
    // unless leftstops. Paints the whole run through it and pushes it, found from the run
    // from (on row from.y, or none when from.y is -1).
    void paintrun(int x, int y, const Run& from, bool leftstops = false) {
        const std::uint8_t* row = machine.screen + offset(0, y);
        const int xl = leftstops ? x : scan_.laststop(row, x - 1, machine.view.x1) + 1;
        const int xr = scan_.first(row, x + 1, machine.view.x2, true) - 1;
        const Run run{static_cast<std::int16_t>(y), static_cast<std::int16_t>(xl),
                      static_cast<std::int16_t>(xr)};
        std::uint8_t* first = machine.screen + offset(xl, y);
        if (undo_ != nullptr) {
            std::copy(first, first + (xr - xl + 1), undo_->under + undo_->bytes);
            undo_->bytes += static_cast<std::size_t>(xr - xl + 1);
            undo_->runs[undo_->count++] = run;
            escaped_ |= y < box_.y1 || y > box_.y2 || xl < box_.x1 || xr > box_.x2;
        }
        paintpixels(first, static_cast<std::size_t>(xr - xl + 1), fill_);
        machine.fillstack[top_++] = {run.y, run.xl, run.xr, from.y, from.xl, from.xr};
        if (record_ != nullptr && painted_ < kit::shortcuts::keptruns) record_[painted_] = run;
        ++painted_;
    }

    // Precondition: row y lies in the viewport and view.x1 <= xl <= xr <= view.x2.
    void search(int y, int xl, int xr, const Run& from) {
        const std::uint8_t* row = machine.screen + offset(0, y);
        // A run found beyond the first pixel searched starts there: the pixels the scan
        // passed stop the fill.
        for (int x = scan_.first(row, xl, xr, false); x <= xr; x = scan_.first(row, x, xr, false)) {
            paintrun(x, y, from, x > xl);
            x = machine.fillstack[top_ - 1].xr + 2;  // the pixel after the run cannot be painted
        }
    }

    // Searches row y (above or below the waiting run w) under w. A shortcut: when it is
    // the row w was found from, the part under that run has the fill colour and stops the
    // fill, so only what w reaches beyond either end of it can be new.
    void searchnext(int y, const Waiting& w) {
        if (y < machine.view.y1 || y > machine.view.y2) return;
        const Run run{w.y, w.xl, w.xr};
        if (!quick_ || y != w.fromy) return search(y, w.xl, w.xr, run);
        if (w.xl < w.fromxl) search(y, w.xl, std::min<int>(w.xr, w.fromxl - 1), run);
        if (w.xr > w.fromxr) search(y, std::max<int>(w.xl, w.fromxr + 1), w.xr, run);
    }

    void run() {
        while (top_ > 0 && !escaped_) {
            const Waiting w = machine.fillstack[--top_];
            searchnext(w.y - 1, w);
            searchnext(w.y + 1, w);
        }
    }

    // How many runs the fill painted; with the shortcuts, the first keptruns are written
    // down in kit::shortcuts::fillrecord().
    int painted() const { return painted_; }

    // Whether a fill kept within the box painted a run that reaches beyond it.
    bool escaped() const { return escaped_; }

  private:
    Stops stops_;
    Scan scan_;
    std::uint8_t fill_;
    bool quick_;
    Run* record_;
    Undo* undo_;
    View box_;
    bool escaped_ = false;
    int top_ = 0;
    int painted_ = 0;
};

}  // namespace kit::detail
