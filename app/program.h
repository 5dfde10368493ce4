#pragma once

// The program's entry, the same for every backend: builds the built-in data set, presents
// it, and ends the program with status 0 when the user quits (1 when a start-up check
// fails). The caller has attached the kit to its backend (kit::reset) first.
[[noreturn]] void programmain();
