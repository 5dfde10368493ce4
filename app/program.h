#pragma once

#include <string>

// What the command line may change about the program; every field left empty keeps the
// original's behaviour.
struct ProgramSettings {
    std::string font;        // --font FILE: this screen font instead of looking for 8x16.rk
    std::string datafolder;  // the installed data folder, looked in after the current one
};

// The program's entry, the same for every backend: builds the built-in data set, presents
// it, and ends the program with status 0 when the user quits (1 when a start-up check
// fails). The caller has attached the kit to its backend (kit::reset) first.
[[noreturn]] void programmain(const ProgramSettings& settings = {});
