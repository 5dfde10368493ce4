// How a data file is read where the file alone may not say: the options --delimiter,
// --decimal, --encoding and --column, each left empty to have it found from the file; and
// --other-name, the name of the slice the smallest rows of more than 12 are merged into.
#pragma once

#include <string>
#include <string_view>

struct DataReading {
    char delimiter = 0;     // ',', ';', '\t', '|' or ':'; 0: found from the file
    char decimal = 0;       // '.' or ','; 0: found from the file
    std::string encoding;   // an encoding iconv knows; "": UTF-8, or UTF-16 with a byte-order mark
    std::string column;     // a header's text or a column's number from 1; "": the first of numbers
    std::string othername;  // UTF-8, checked as a slice's name is; "": "Other"
};

// The merged slice's name when --other-name gives none.
inline constexpr const char* defaultothername = "Other";

// The delimiter a --delimiter value names: one of , ; | : or a tab, written as itself,
// "tab" or "\t". False for anything else.
inline bool delimiternamed(const std::string& name, char* delimiter) {
    if (name == "tab" || name == "\\t" || name == "\t") {
        *delimiter = '\t';
        return true;
    }
    if (name.size() != 1 || std::string_view(",;|:").find(name[0]) == std::string_view::npos)
        return false;
    *delimiter = name[0];
    return true;
}

// The decimal mark a --decimal value names: "," or ".". False for anything else.
inline bool decimalnamed(const std::string& name, char* decimal) {
    if (name != "," && name != ".") return false;
    *decimal = name[0];
    return true;
}

// What --delimiter and --decimal take, for messages and help.
inline constexpr const char* delimiternames = ", ; | : or tab";
inline constexpr const char* decimalnames = ", or .";
