// The one data set the program presents: the market share of eight countries in sugar
// production. Texts are code page 866 bytes.
#pragma once

#include "render/chart.h"

inline constexpr int builtinslices = 8;

// "Диаграмма доли рынка различных стран по производству сахара": 59 characters and the
// zero fill the 60 bytes exactly.
inline constexpr char builtintitle[] =
    "\x84\xa8\xa0\xa3\xe0\xa0\xac\xac\xa0 \xa4\xae\xab\xa8 \xe0\xeb\xad\xaa\xa0 "
    "\xe0\xa0\xa7\xab\xa8\xe7\xad\xeb\xe5 \xe1\xe2\xe0\xa0\xad \xaf\xae "
    "\xaf\xe0\xae\xa8\xa7\xa2\xae\xa4\xe1\xe2\xa2\xe3 \xe1\xa0\xe5\xa0\xe0\xa0";
static_assert(sizeof builtintitle == 60, "the title is 59 characters and its zero");

// The slice names in the order the slices go round the pie; entries 8 to 12 are empty.
inline constexpr Name builtinnames[tableentries] = {
    "\x8a\xe3\xa1\xa0",                          // Куба
    "\x88\xad\xa4\xae\xad\xa5\xa7\xa8\xef",      // Индонезия
    "\x93\xaa\xe0\xa0\xa8\xad\xa0",              // Украина
    "\x90\xae\xe1\xe1\xa8\xef",                  // Россия
    "\x81\xa5\xab\xae\xe0\xe3\xe1\xe1\xa8\xef",  // Белоруссия
    "\x91\x98\x80",                              // США
    "\x81\xe0\xa0\xa7\xa8\xab\xa8\xef",          // Бразилия
    "\x8c\xa5\xaa\xe1\xa8\xaa\xa0",              // Мексика
};

// Raw quantities, 480 in all; the start-up makes the shares from them.
inline constexpr double builtinvalues[builtinslices] = {150, 50, 50, 50, 30, 20, 90, 40};
