// Where the program's words to its user go: the one line of a refused data file or title,
// of a failed start-up check. Standard error unless the program chooses otherwise (the
// desktop program also shows them in a message box where no terminal would show them).
#pragma once

#include <string>

// Takes one line, "piechart: what went wrong", without its newline.
using MessageSink = void (*)(const std::string& line);

// From now on every line goes to sink; nullptr puts them back on standard error.
void setmessagesink(MessageSink sink);

// Tells the user what: one line, the program's name before it.
void telluser(const std::string& what);
