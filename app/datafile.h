// A data set of the user's own: read from a CSV or JSON file, checked, and turned into
// the tables the start-up takes.
#pragma once

#include <string>
#include <vector>

#include "app/cp866.h"
#include "app/data_reading.h"
#include "app/presentation.h"
#include "app/rows.h"
#include "app/screen_text.h"
#include "furniture/glyph_file.h"
#include "platform/kit/cells.h"

// The limits count the screen's cells of 8 pixels, a wide character taking two.
// The title is drawn in the top band at x = (x1 + w + x2 - 8 L) / 2 = (659 - 8 L) / 2, L
// cells; the close box covers columns 3 to 18. 77 cells start at x = 21 and end at 636,
// inside the screen; 78 would start at 17, over the close box.
inline constexpr int titlelimit = 77;
// 49 cells end at x = 25 + 392 - 1 in the information bar, well inside it; in code page
// 866 they fill a 50-byte entry of the original's name table with its zero.
inline constexpr int namelimit = namecells;
// A data file is a few lines; anything longer is read no further.
inline constexpr long datafilelimit = 1L << 20;
// Rows beyond the 12 slices are merged (rows.h), but a chart of more than this many is no
// longer a picture of anything: the file is refused at the first row past it.
inline constexpr int rowlimit = 10000;

struct DataSet {
    std::string title;  // code page 866, or a text for cells
    // The top level's slices (rows.h): every row when there are at most 12.
    Name inf[tableentries] = {};
    double percent[tableentries] = {};  // the values, not yet shares
    int n = 0;
    std::vector<CellGlyph> glyphs;  // those the texts use beyond the font record (glyphset)
    std::string warning;            // one line, when characters are shown as the replacement glyph
    // Every row of the file in its order, and what the titles of the levels below the top
    // need: the merged slice's name (as drwstring draws it). ellipsis: what ends a title or
    // a legend's name cut short (the glyph of '…' when the glyph file has it, else "..."),
    // and its cells. note: the one line telling how many rows the top level merged, "" when
    // it merged none.
    Rows rows;
    std::string othername = defaultothername;
    std::string ellipsis = "...";
    int ellipsiscells = 3;
    std::string note;
};

// What a data file holds, by its name: delimited text (.csv, .tsv, .tab, .txt, or no
// extension), JSON (.json), or either, told from the text (any other name, and standard
// input): JSON when its first character but white space is { or [.
enum class DataKind { delimited, json, either };
DataKind datakindof(const std::string& path);

// The merged slice's name (--other-name) laid out as a slice's name is: false, with the
// reason, when the screen cannot show it or it is wider than a name may be.
bool othernametext(const std::string& utf8, TextLayout& layout, ScreenText* text,
                   std::string* reason);

// Reads the data file at path ("-" for standard input), of the kind its name says, as
// reading says. The title is *title when given, else the JSON's title, else the file's
// name without folder and extension. Returns false, with one line naming the file and the
// line (delimited text) or element (JSON) and what is wrong, for anything the chart cannot
// show as given. Lines end at a line feed, a carriage return or both. Characters outside
// code page 866 are looked up in glyphs (nullptr: none, so each is shown as the
// replacement glyph).
bool readdataset(const std::string& path, const std::string* title, const DataReading& reading,
                 DataSet* data, std::string* reason, GlyphFile* glyphs = nullptr);

// A title laid out on the screen's cells: false, with the reason, when the screen cannot
// show it (screen_text.h) or it is wider than the title bar holds.
bool titletext(const std::string& utf8, TextLayout& layout, ScreenText* text, std::string* reason);

// What a reading of a data file's bytes is told besides the bytes: the kind of text its
// name says, the name the messages call the file by, the title to fall back on (the
// file's name without folder and extension), the title asked for (nullptr: none), how to
// read it, and where to look up characters outside code page 866 (nullptr: nowhere).
struct DataRequest {
    DataKind kind = DataKind::either;
    std::string name{};
    std::string stem{};
    const std::string* title = nullptr;
    DataReading reading{};
    GlyphFile* glyphs = nullptr;
};

// The same as readdataset for the file's bytes already in memory.
bool parsedataset(const std::string& bytes, const DataRequest& request, DataSet* data,
                  std::string* reason);
