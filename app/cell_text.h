// Texts laid out on the screen's cells (as drwstring draws them: platform/kit/cells.h) cut
// short to a number of cells, ending in an ellipsis: the title made from a file's name
// (screen_text.h) and the legend's names (layout.h) are cut the one way.
#pragma once

#include <string>
#include <vector>

// A character of a laid-out text: its bytes (a byte of the font record, or a mark and the
// character's UTF-8) and the cells it takes.
struct CellPiece {
    std::string bytes;
    int cells = 0;
};

// pieces appended to bytes and cells, the last of them dropped for ellipsis until it fits
// when they are wider than limit cells. A wide character is never split.
void cutpieces(std::vector<CellPiece> pieces, int limit, const CellPiece& ellipsis,
               std::string* bytes, int* cells);

// A laid-out text cut short so, to end in ellipsis (a laid-out text too) within limit
// cells; a text that fits comes back as it is. It is cut where cutpieces would cut its
// characters, on the text's own bytes: the legend's names go through it in every program,
// the page's first one too, which has no other use for pieces.
std::string shortened(const std::string& text, int limit, const std::string& ellipsis);
