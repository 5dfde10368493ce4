#include "furniture/legend.h"

#include "furniture/colour_table.h"
#include "platform/kit/kit.h"

// Lines are 14 rows apart and cells 16 rows tall, so each label's top two rows cover the
// bottom two of the one before: increasing order lets the later label win there.
void writingofprocents(const int* color, const Label* percents, int x1, int y1, int n) {
    for (int i = 0; i < n; ++i) {
        drwstring(1, color[i], color[backgroundslot], percents[i], x1 + 25, y1 + 23 + 14 * i);
    }
}
