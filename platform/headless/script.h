// The runner's input script: one command a line, '#' starts a comment.
//
//   move X Y       the pointer goes to (X, Y), clamped to the screen
//   press [BITS]   buttons down: bit 0 left, 1 right, 2 middle (default 1)
//   release        all buttons up
//   key CODE       a key code (0..255) waits for kbhit/getch
//   key NAME       the code or codes of a key as DOS's getch gives them: esc, enter, space,
//                  and right, left, up, down, home, end (each 0 and then its scan code)
//   polls N        this mousestatus call and the next N - 1 return the state as it stands
//   shot FILE      the screen as it stands, as an indexed PNG
//   gif            the --gif recording starts here, or stops if it runs
#pragma once

#include <string>
#include <vector>

struct ScriptCommand {
    // onto is no line of a script: the runner's own exports use it (onto COLOUR).
    enum class Kind { move, press, release, key, polls, shot, gif, onto };
    Kind kind = Kind::release;
    int a = 0, b = 0;  // move: x, y; press: bits; key: code, and b the next or -1; polls: count;
                       // onto: colour
    std::string file;  // shot
    int line = 0;      // the script's line it came from, for messages
};

// Parses the whole script; on the first malformed line returns false with
// "line N: what is wrong" in error.
bool parsescript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error);

// A whole-token decimal int, or false.
bool parseint(const std::string& token, int* value);

// The whole file at path (anything that reads: a file, a pipe; "-" is standard input);
// false with the system's reason in error when it cannot be read, a folder included.
bool readscript(const std::string& path, std::string* text, std::string* error);

// Whether path may take a file of the format whose names end in extension (".png",
// ".gif"): its name ends so, in any case, or through symbolic links the name of the file
// they name does; or it is a device or a FIFO already there (or a link to one), which
// takes the bytes whatever it is called. A name that says another format would make a
// file that lies about what it holds.
bool namefits(const std::string& path, const std::string& extension);

// A token as an error message shows it: its first 40 characters and "..." when it is
// longer, never cut inside a UTF-8 character.
std::string echoed(const std::string& token);
