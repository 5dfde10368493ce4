/*
 * Turns script text into a list of commands, and holds the small checks on numbers, file names and
 * echoed tokens that go with it. readscript fetches the bytes. parsescript cuts them into lines,
 * words splits a line into tokens, and parseline matches the first token and the argument count to
 * one command or gives a reason. That reason travels back up and gets its line number in
 * parsescript. Nothing is run here, and no state is kept between calls.
 */
#include "platform/headless/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// The keys a script may name, with the codes getch gives for each: the second is -1 for a
// key of one code.
struct KeyName {
    const char* name;
    int code, next;
};
constexpr KeyName keynames[] = {
    {"esc", 27, -1}, {"enter", 13, -1}, {"space", 32, -1}, {"right", 0, 77}, {"left", 0, 75},
    {"up", 0, 72},   {"down", 0, 80},   {"home", 0, 71},   {"end", 0, 79},
};

// Leaves c untouched when no name matches, so the caller can go on to try the token as a number.
// For "right" it sets a = 0 and b = 77, two codes to queue in that order.
bool namedkey(const std::string& name, ScriptCommand* c) {
    for (const KeyName& k : keynames) {
        if (name != k.name) continue;
        c->a = k.code;
        c->b = k.next;
        return true;
    }
    return false;
}

// The cut at '#' comes before the split, so a '#' inside a file name ends it too: "shot a#b.png"
// gives "shot" and "a". Without a '#', find returns npos and substr keeps the whole line.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

// One line's command, or a reason why it is not one.
bool parseline(const std::vector<std::string>& w, ScriptCommand* c, std::string* why) {
    using Kind = ScriptCommand::Kind;
    // Needs at least one token; parsescript skips empty lines before calling.
    const std::string& verb = w[0];
    std::size_t args = w.size() - 1;
    auto number = [&](std::size_t i, int lo, int hi, int* v) {
        if (parseint(w[i], v) && *v >= lo && *v <= hi) return true;
        *why = "'" + echoed(w[i]) + "' is not a number from " + std::to_string(lo) + " to " +
               std::to_string(hi);
        return false;
    };
    // Well inside int's range; a move this far off the screen is clamped only when it is run.
    constexpr int big = 1 << 30;
    if (verb == "move" && args == 2) {
        c->kind = Kind::move;
        return number(1, -big, big, &c->a) && number(2, -big, big, &c->b);
    }
    if (verb == "press" && args <= 1) {
        c->kind = Kind::press;
        c->a = 1;
        return args == 0 || number(1, 1, 7, &c->a);
    }
    if (verb == "release" && args == 0) {
        c->kind = Kind::release;
        return true;
    }
    if (verb == "key" && args == 1) {
        c->kind = Kind::key;
        // Set before either form is tried: a numeric code has no second one, and a named key
        // overwrites it.
        c->b = -1;
        if (namedkey(w[1], c)) return true;
        if (parseint(w[1], &c->a) && c->a >= 0 && c->a <= 255) return true;
        *why = "'" + echoed(w[1]) +
               "' is not a key code from 0 to 255 or a key's name (esc, enter, space, "
               "right, left, up, down, home, end)";
        return false;
    }
    if (verb == "polls" && args == 1) {
        c->kind = Kind::polls;
        return number(1, 1, big, &c->a);
    }
    if (verb == "gif" && args == 0) {
        c->kind = Kind::gif;
        return true;
    }
    if (verb == "shot" && args == 1) {
        c->kind = Kind::shot;
        c->file = w[1];
        // PATH_MAX counts the closing NUL, so the longest name taken is PATH_MAX - 1 bytes.
        if (c->file.size() < PATH_MAX) return true;
        *why = "'" + echoed(c->file) + "' is longer than a path can be";
        return false;
    }
    *why = "not a command: '" + echoed(verb) + "' with " + std::to_string(args) + " argument(s)";
    return false;
}

}  // namespace

// from_chars takes a minus but no plus or leading space, and reports a number beyond int as an
// error. "12x" fails because stop is short of the end, yet value already holds 12, so callers must
// go by the result.
bool parseint(const std::string& token, int* value) {
    const char* end = token.data() + token.size();
    auto [stop, ec] = std::from_chars(token.data(), end, *value);
    return ec == std::errc() && stop == end && !token.empty();
}

bool parsescript(const std::string& text, std::vector<ScriptCommand>* commands,
                 std::string* error) {
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++number;
        // A name or number cut at a NUL byte would be taken for another one.
        if (line.find('\0') != std::string::npos) {
            *error = "line " + std::to_string(number) + ": holds a NUL byte";
            return false;
        }
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        ScriptCommand c;
        std::string why;
        if (!parseline(w, &c, &why)) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        c.line = number;
        // Commands from earlier lines stay in the list when a later line fails.
        commands->push_back(c);
    }
    return true;
}

bool readscript(const std::string& path, std::string* text, std::string* error) {
    const bool standardinput = path == "-";
    const int fd = standardinput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        // A signal that interrupts the read is no failure; the read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = std::strerror(errno);  // a folder opens, but does not read
            if (!standardinput) ::close(fd);
            return false;
        }
        // Appends, so text keeps what it held before, and after a failed read the part already
        // read.
        text->append(chunk, static_cast<std::size_t>(got));
    }
    if (!standardinput) ::close(fd);
    return true;
}

bool namefits(const std::string& path, const std::string& extension) {
    const auto endsso = [&extension](const std::string& name) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        // The strict comparison refuses a bare ".png", and keeps the subtraction below from
        // reaching before the name's start.
        return name.size() > extension.size() &&
               std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    };
    if (endsso(path)) return true;
    struct stat file {};
    // stat follows links, so a link to a device counts as one; a path that does not exist has only
    // its name to go by.
    if (::stat(path.c_str(), &file) != 0) return false;
    if (S_ISCHR(file.st_mode) || S_ISBLK(file.st_mode) || S_ISFIFO(file.st_mode)) return true;
    // Through a symbolic link, the file it names is the one replaced.
    char* named = ::realpath(path.c_str(), nullptr);
    const bool fits = named != nullptr && endsso(named);
    std::free(named);
    return fits;
}

std::string echoed(const std::string& token) {
    constexpr std::size_t shown = 40;
    if (token.size() <= shown) return token;
    // Counted in bytes. If a three-byte character starts at byte 39, byte 40 is a continuation
    // byte, so cut steps back to 39 and the whole character is dropped.
    std::size_t cut = shown;
    while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80) --cut;
    return token.substr(0, cut) + "...";
}
