/*
 * Puts the program's name before a message and hands it to one process-wide sink, or to standard
 * error while none is set.
 */
#include "app/messages.h"

#include <cerrno>
#include <cstdio>

namespace {

MessageSink installed = nullptr;

}  // namespace

void setmessagesink(MessageSink sink) {
    installed = sink;
}

void telluser(const std::string& what) {
    // The C library's name drops the directories of argv[0]: /usr/bin/piechart gives "piechart: ".
    const std::string line = std::string(program_invocation_short_name) + ": " + what;
    if (installed != nullptr)
        installed(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}
