#include "app/cell_text.h"

#include <utility>

#include "app/utf8.h"
#include "platform/kit/cells.h"

std::vector<CellPiece> cellpieces(const std::string& text) {
    std::vector<CellPiece> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        std::size_t length = 1;
        if (c == narrowmark || c == widemark) {
            char32_t code = 0;
            length += decodeutf8(text, at + 1, &code);
        }
        pieces.push_back({text.substr(at, length), c == widemark ? 2 : 1});
        at += length;
    }
    return pieces;
}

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
    CellPiece end{ellipsis, 0};
    for (const CellPiece& piece : cellpieces(ellipsis)) end.cells += piece.cells;
    std::string bytes;
    int cells = 0;
    cutpieces(cellpieces(text), limit, end, &bytes, &cells);
    return bytes;
}
