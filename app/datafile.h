// A data set of the user's own: read from a CSV or JSON file, checked, and turned into
// the tables the start-up takes.
#pragma once

#include <string>

#include "app/cp866.h"
#include "app/data_reading.h"
#include "app/presentation.h"

// The title is drawn in the top band at x = (x1 + w + x2 - 8 L) / 2 = (659 - 8 L) / 2, L
// characters of 8 pixels; the close box covers columns 3 to 18. 77 characters start at
// x = 21 and end at 636, inside the screen; 78 would start at 17, over the close box.
inline constexpr int titlelimit = 77;
// A name fills a 50-byte entry with its zero; 49 characters end at x = 25 + 392 - 1 in the
// information bar, well inside it.
inline constexpr int namelimit = namebytes - 1;
// A data file is a few lines; anything longer is read no further.
inline constexpr long datafilelimit = 1L << 20;

struct DataSet {
    std::string title;  // code page 866
    Name inf[tableentries] = {};
    double percent[tableentries] = {};  // the values, not yet shares
    int n = 0;
};

// What a data file holds, by its name: delimited text (.csv, .tsv, .tab, .txt, or no
// extension), JSON (.json), or either, told from the text (any other name, and standard
// input): JSON when its first character but white space is { or [.
enum class DataKind { delimited, json, either };
DataKind datakindof(const std::string& path);

// Reads the data file at path ("-" for standard input), of the kind its name says, as
// reading says. The title is *title when given, else the JSON's title, else the file's
// name without folder and extension. Returns false, with one line naming the file and the
// line (delimited text) or element (JSON) and what is wrong, for anything the chart cannot
// show as given. Lines end at a line feed, a carriage return or both.
bool readdataset(const std::string& path, const std::string* title, const DataReading& reading,
                 DataSet* data, std::string* reason);

// A title in the screen font's code page: false, with the reason, when a character is not
// in the font or the title is longer than the title bar holds.
bool titletext(const std::string& utf8, std::string* cp866, std::string* reason);

// The same for the file's bytes already in memory. name is the file as the messages call
// it; stem is the title to fall back on.
bool parsedataset(const std::string& bytes, DataKind kind, const std::string& name,
                  const std::string& stem, const std::string* title, const DataReading& reading,
                  DataSet* data, std::string* reason);
