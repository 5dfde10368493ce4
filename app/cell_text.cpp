#include "app/cell_text.h"

#include "app/utf8.h"
#include "platform/kit/cells.h"

namespace {

// The length in bytes of the character of a laid-out text at text[at], with its cells.
std::size_t character(const std::string& text, std::size_t at, int* cells) {
    const char c = text[at];
    *cells = c == widemark ? 2 : 1;
    // A mark that ends the text is a character of its own byte.
    if ((c != narrowmark && c != widemark) || at + 1 >= text.size()) return 1;
    char32_t code = 0;
    return 1 + decodeutf8(text, at + 1, &code);
}

// The cells of a laid-out text.
int cellsof(const std::string& text) {
    int all = 0;
    for (std::size_t at = 0; at < text.size();) {
        int cells = 0;
        at += character(text, at, &cells);
        all += cells;
    }
    return all;
}

}  // namespace

void cutpieces(std::vector<CellPiece> pieces, int limit, const CellPiece& ellipsis,
               std::string* bytes, int* cells) {
    int width = 0;
    for (const CellPiece& piece : pieces) width += piece.cells;
    if (width > limit) {
        while (!pieces.empty() && width + ellipsis.cells > limit) {
            width -= pieces.back().cells;
            pieces.pop_back();
        }
        pieces.push_back(ellipsis);
    }
    for (const CellPiece& piece : pieces) {
        *bytes += piece.bytes;
        *cells += piece.cells;
    }
}

std::string shortened(const std::string& text, int limit, const std::string& ellipsis) {
    if (cellsof(text) <= limit) return text;
    // The longest start of whole characters that leaves the ellipsis room.
    const int room = limit - cellsof(ellipsis);
    std::size_t keep = 0;
    for (int kept = 0; keep < text.size();) {
        int cells = 0;
        const std::size_t length = character(text, keep, &cells);
        if (kept + cells > room) break;
        kept += cells;
        keep += length;
    }
    return text.substr(0, keep) + ellipsis;
}
