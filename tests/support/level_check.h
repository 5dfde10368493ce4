// What every data set the readers accept promises of its rows and levels (app/rows.h), for
// the property test and the fuzzer: each level has 1 to 12 slices, 12 when an "Other"
// ends it; its own rows come in the file's order, none smaller than a row merged below it
// (of equal ones, the earlier stays); its "Other" is the sum of every row below it, added
// in the file's order; every row is a slice of its own at exactly one level; the top level
// is the data set's slices; its shares add up to a whole; its title fits the bar; the note
// is there exactly when the top level merged rows, and counts them.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include "app/datafile.h"
#include "app/rows.h"
#include "app/shares.h"
#include "platform/kit/cells.h"

namespace levelcheck {

// The first promise broken, "" when none is. At most levels levels are checked (a file of
// thousands of rows has hundreds); the glyphs the texts use are set (glyphset) first.
inline std::string fault(const DataSet& set, int levels = 1000) {
    const Rows& rows = set.rows;
    if (rows.size() < 1) return "no rows";
    if (static_cast<int>(rows.level.size()) != rows.size()) return "a row without a level";
    const bool merging = rows.size() > slicecolours;
    if (rows.levels != (merging ? (rows.size() - 2) / (slicecolours - 1) + 1 : 1))
        return std::to_string(rows.levels) + " levels of " + std::to_string(rows.size()) + " rows";
    if (set.note.empty() == merging) return "a note where none was merged, or none";
    if (merging && set.note.find("; the " + std::to_string(rows.size() - 11) + " smallest") ==
                       std::string::npos)
        return "the note does not count the merged rows: " + set.note;
    for (int d = 0; d < rows.levels && d < levels; ++d) {
        const std::string at = "level " + std::to_string(d) + ": ";
        const bool last = d + 1 == rows.levels;
        const LevelSlices s = levelslices(rows, d, set.othername);
        if (s.n < 1 || s.n > slicecolours || (!last && s.n != slicecolours))
            return at + std::to_string(s.n) + " slices";
        int k = 0, mine = 0;
        double other = 0.0, smallest = INFINITY;
        int smallestrow = -1;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.level[i] < d) continue;
            if (rows.level[i] > d) {
                other = rows.values[i] + other;
                continue;
            }
            ++mine;
            if (k >= s.n || s.value[k] != rows.values[i] ||
                std::strcmp(s.name[k], rows.name(i)) != 0)
                return at + "slice " + std::to_string(k) + " is not row " + std::to_string(i);
            ++k;
            if (rows.values[i] <= smallest) smallest = rows.values[i], smallestrow = i;
        }
        if (mine != (last ? s.n : s.n - 1)) return at + "its own rows are not its slices";
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.level[i] <= d) continue;
            if (rows.values[i] > smallest || (rows.values[i] == smallest && i < smallestrow))
                return at + "row " + std::to_string(i) + " merged before a smaller one stays";
        }
        if (!last &&
            (s.value[s.n - 1] != other || std::strcmp(s.name[s.n - 1], set.othername.c_str()) != 0))
            return at + "Other is not the sum of the rows below it";
        if (d == 0) {
            if (s.n != set.n) return "the top level is not the data set's slices";
            for (int i = 0; i < s.n; ++i)
                if (s.value[i] != set.percent[i] || std::strcmp(s.name[i], set.inf[i]) != 0)
                    return "the top level is not the data set's slices";
        }
        double total = 0.0;
        for (int i = 0; i < s.n; ++i) total += s.value[i];
        if (total > 0) {
            double shares[tableentries] = {}, sum = 0.0;
            Label labels[tableentries];
            makeshares(s.value, s.n, shares, labels);
            for (int i = 0; i < s.n; ++i) sum += shares[i];
            if (std::fabs(sum - 1.0) > 1e-9) return at + "shares add up to " + std::to_string(sum);
        } else if (d == 0) {
            return "the top level has no positive total";
        }
        const std::string title =
            leveltitle(set.title, d, set.othername, titlelimit, set.ellipsis, set.ellipsiscells);
        if (textcells(title.c_str()) > titlelimit) return at + "the title is too wide";
    }
    return "";
}

}  // namespace levelcheck
