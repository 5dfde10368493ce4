// What every program's command line has in common: --help and --version, each option at
// most once, and a usage error told in one line with status 2. Each program builds its
// own CLI11 app in its folder (programs/<program>/command_line.cpp) on top of this.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/slice_palette.h"

inline constexpr int statususage = 2;

// Sets up app the common way. usage is the short form printed after a usage error, e.g.
// "piechart-headless [OPTIONS] SCRIPT".
void commonconventions(CLI::App& app, const std::string& usage);

// Parses the command line. nullopt: go on. Otherwise the status to end with at once: 0
// after --help (on stdout) or --version, statususage after a usage error, whose line goes
// to tell (without its newline) when it is given, else to stderr.
std::optional<int> parsecommandline(CLI::App& app, int argc, char** argv,
                                    void (*tell)(const std::string& line) = nullptr);

// The data options: --title TEXT, and the data file as the option named file ("FILE" for
// a positional argument, "--data" for an option).
struct DataOptions;
void dataoptions(CLI::App& app, DataOptions& data, const std::string& file);

// --palette default|contrast: the slices' colours (app/slice_palette.h).
void paletteoption(CLI::App& app, SlicePalette& palette);

// --keys and --no-animation (app/presentation.h's Controls).
struct Controls;
void controloptions(CLI::App& app, Controls& controls);

// Refuses an empty value: an empty path would otherwise quietly mean "none".
const CLI::Validator& nonempty();

// The option name for a whole number from least to most, written in decimal digits alone
// and read as the user means it: "0512" is 512, where the parser on its own would read
// octal (and "0x200" as hexadecimal). A sign, a space, any other character, an empty
// value or a number out of range is a usage error naming the option.
CLI::Option* decimaloption(CLI::App& app, const std::string& name, int& value, int least, int most,
                           const std::string& description);

// The option name for a list of such numbers separated by commas, every one of them there:
// "1,,2", "1," and "," are refused (the parser's own splitting would drop the empty
// entries, and with none left take the next argument as the list).
CLI::Option* decimallistoption(CLI::App& app, const std::string& name, std::vector<int>& values,
                               int least, int most, const std::string& description);

// The installed data folder, from the running program's own place: fromprogram is the way
// from the program's folder to the data folder. "" when the program cannot tell its place.
std::string installeddatafolder(const char* fromprogram);
