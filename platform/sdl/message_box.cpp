#include "platform/sdl/message_box.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Some sixty characters: a path and an echoed name make a line far wider than a box
// should be.
constexpr int boxcolumns = 60;

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Without a display named, no box can come up, and trying one costs SDL's attempts for
// nothing (a helper program of its own may even complain on stderr).
bool boxwanted() {
    const char* box = std::getenv("PIECHART_MESSAGE_BOX");
    if (box != nullptr && std::strcmp(box, "0") == 0) return false;
    return isatty(STDERR_FILENO) == 0 && (named("DISPLAY") || named("WAYLAND_DISPLAY"));
}

// Characters, not bytes: UTF-8 continuation bytes start no character.
int characters(const std::string& text) {
    int n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string messageboxtext(const std::string& line, const std::string& program, int columns) {
    std::string what = line;
    const std::string prefix = program + ": ";
    if (what.compare(0, prefix.size(), prefix) == 0) what.erase(0, prefix.size());
    std::string text, row;
    std::size_t at = 0;
    while (at < what.size()) {
        const std::size_t space = what.find(' ', at);
        const std::size_t end = space == std::string::npos ? what.size() : space;
        const std::string word = what.substr(at, end - at);
        if (!row.empty() && characters(row) + 1 + characters(word) > columns) {
            text += row + '\n';
            row.clear();
        }
        row += (row.empty() ? "" : " ") + word;
        at = end + 1;
    }
    return text + row;
}

void telldesktop(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    if (!boxwanted()) return;
    const std::string program = program_invocation_short_name;
    const std::string text = messageboxtext(line, program, boxcolumns);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, program.c_str(), text.c_str(), nullptr);
}
