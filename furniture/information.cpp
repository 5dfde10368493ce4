#include "furniture/information.h"

#include "platform/kit/kit.h"

// The bar is (x1 + 20, y2 - 40) to (x2 - 20, y2 - 20), fixed offsets whatever the frame
// band's width. Its fill has the slice's colour, so the event loop reads a pointer on it
// as resting on that slice; the name's glyphs are black, the background colour. Whatever
// shows the bar names the slice, and the backend hears so (announce), so a screen reader
// beside the screen says what the bar does.
void information(const Chart& chart, int k, bool show) {
    const int x1 = chart.x1, x2 = chart.x2, y2 = chart.y2;
    const int color = chart.color[k], bkcolor = chart.color[backgroundslot];
    const char* text = chart.name[k];
    if (show) {
        // The whole bar first, so nothing of an earlier name stays under the new one.
        drwfillbox(1, color, x1 + 20, y2 - 40, x2 - 20, y2 - 20);
        drwstring(1, 0, color, text, x1 + 25, y2 - 35);  // last cell row on the bar's last
        announce(SliceEvent::named, k);
    } else {
        drwfillbox(1, bkcolor, x1 + 20, y2 - 40, x2 - 20, y2 - 20);
    }
}
