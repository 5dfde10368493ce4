#include "furniture/legend.h"

#include "platform/kit/kit.h"

// Lines are 14 rows apart and cells 16 rows tall, so each label's top two rows cover the
// bottom two of the one before: increasing order lets the later label win there.
void writingofprocents(const Chart& chart) {
    const int* color = chart.color;
    for (int i = 0; i < chart.n; ++i) {
        drwstring(1, color[i], color[backgroundslot], chart.label[i], chart.x1 + 25,
                  chart.y1 + 23 + 14 * i);
    }
}
