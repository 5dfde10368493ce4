#pragma once

#include <string>

struct DataSet;

// The program's entry, the same for every backend: builds the built-in data set, presents
// it, and ends the program with status 0 when the user quits (1 when a start-up check
// fails). The caller has attached the kit to its backend (kit::reset) first.
[[noreturn]] void programmain();

// The same for a data set of the user's (app/datafile.h).
[[noreturn]] void programmain(const DataSet& data);

// What the command lines say about the data: FILE (empty for the built-in data set) and
// --title TEXT (UTF-8). program names the program in messages.
struct DataOptions {
    std::string file;
    bool hastitle = false;
    std::string title;
    const char* program = "piechart";
};

// Presents the data set the options name. A file or title the chart cannot show is refused
// before the graphics mode is set: one line on stderr, "piechart: FILE: line 3: ...", and
// exit status 1. Without a file or a title it is programmain().
[[noreturn]] void programmain(const DataOptions& options);

// Takes argv[*i] when it is a data option (--title TEXT, or --title=TEXT), moving *i past
// its value; false when it is not one. A missing value leaves *error set.
bool takedataoption(int argc, char** argv, int* i, DataOptions* options, std::string* error);
