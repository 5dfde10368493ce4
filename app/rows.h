// Every row of a data set, and the charts they make: a chart has a slice for each of up to
// 12 rows; of more, the 11 largest stay slices of their own, in the data set's order, and
// the rest, the smallest, are summed into a 12th and last slice, "Other". A press on
// "Other" while it is pulled out opens the chart of its members, made by the same rule, so
// it too may end with an "Other": each chart is a level, the top one level 0.
//
// Which rows stay: the largest values first, and of equal values the earlier row (a later
// one is merged first). The order is one order of all the rows, so level d's own slices
// are the rows of places 11 d to 11 d + 10 in it, and its "Other" all the rows after them;
// the last level has the 12 or fewer left. A row of value 0 is a row like any other: being
// the smallest it is merged first, and in a chart it is a slice of share 0. A row of the
// data set's own named "Other" stays a slice of its own beside the merged one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/chart.h"

struct Rows {
    // Each row's name as drwstring draws it, ending with its zero, one after another.
    std::string names;
    std::vector<std::uint32_t> at;  // where each row's name starts in names
    std::vector<double> values;
    std::vector<int> level;  // the level at which each row is a slice of its own
    int levels = 0;          // how many levels the rows make (0: no rows)

    int size() const { return static_cast<int>(values.size()); }
    const char* name(int i) const { return names.data() + at[i]; }
    void add(const std::string& name, double value);
    // Sets level and levels for the rows added so far.
    void merge();
    // How many rows level d merges into its "Other" (0 for the last level).
    int merged(int d) const;
};

// A level's slices: its own rows in their order, then "Other" (named othername) with the
// sum of the rows merged, added in their order, unless it is the last level.
struct LevelSlices {
    int n = 0;
    Name name[tableentries] = {};
    double value[tableentries] = {};
};
LevelSlices levelslices(const Rows& rows, int d, const std::string& othername);

// The title of level d: the top level's title, then ": " and othername once for each level
// below it, shortened to limit cells with ellipsis (its cells in cells) at the end when it
// is wider. The texts are as drwstring draws them.
std::string leveltitle(const std::string& title, int d, const std::string& othername, int limit,
                       const std::string& ellipsis, int ellipsiscells);

// What the programs that chart a data set of rows need to open its levels (nullptr rows:
// the chart has no levels below it).
struct Levels {
    const Rows* rows = nullptr;
    std::string title;  // the top level's
    std::string othername = "Other";
    std::string ellipsis = "...";
    int ellipsiscells = 3;
    // A title as the window shows it, UTF-8 (the readers' cellsutf8).
    std::string (*utf8)(const std::string& text) = nullptr;
};
