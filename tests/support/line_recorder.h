// Every line while a recorder lives, with its arguments as given (before clipping),
// through the kit's line hook: each drwline, and each chord of an arc the renderer's
// shortcuts draw from what they kept, so every chord of an arc is one of the lines.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/kit/kit_state.h"

namespace support {

struct Line {
    int color, x1, y1, x2, y2;
    // The same pixels whichever end comes first.
    bool same(const Line& o) const {
        return color == o.color && ((x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2) ||
                                    (x1 == o.x2 && y1 == o.y2 && x2 == o.x1 && y2 == o.y1));
    }
};

class LineRecorder {
  public:
    LineRecorder() { restart(); }
    ~LineRecorder() {
        kit::setlinehook(nullptr);
        current() = nullptr;
    }
    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    std::vector<Line> lines;

    // Forgets the lines so far and hooks in again: kit::reset takes the hook away.
    void restart() {
        lines.clear();
        current() = &lines;
        kit::setlinehook(&record);
    }

    bool has(const Line& want) const { return count(want) > 0; }
    int count(const Line& want) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.same(want); }));
    }
    std::vector<Line> incolor(int c) const {
        std::vector<Line> out;
        for (const Line& l : lines) {
            if (l.color == c) out.push_back(l);
        }
        return out;
    }

  private:
    static std::vector<Line>*& current() {
        static std::vector<Line>* recording = nullptr;
        return recording;
    }
    static void record(int color, int x1, int y1, int x2, int y2) {
        if (current() != nullptr) current()->push_back({color, x1, y1, x2, y2});
    }
};

}  // namespace support
