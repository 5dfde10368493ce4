#include "app/rows.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/kit/cells.h"

void Rows::add(const std::string& name, double value) {
    at.push_back(static_cast<std::uint32_t>(names.size()));
    names += name;
    names += '\0';
    values.push_back(value);
}

void Rows::merge() {
    const int n = size();
    level.assign(values.size(), 0);
    levels = n == 0 ? 0 : 1;
    if (n <= slicecolours) return;
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    // Largest first; the stable sort keeps equal values in the rows' order.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return values[a] > values[b]; });
    int d = 0, place = 0;
    for (int left = n; left > slicecolours; left -= slicecolours - 1, ++d)
        for (int i = 0; i < slicecolours - 1; ++i) level[order[place++]] = d;
    for (; place < n; ++place) level[order[place]] = d;
    levels = d + 1;
}

int Rows::merged(int d) const {
    if (d + 1 >= levels) return 0;
    int count = 0;
    for (int l : level) count += l > d;
    return count;
}

LevelSlices levelslices(const Rows& rows, int d, const std::string& othername) {
    LevelSlices s;
    double other = 0.0;
    const bool last = d + 1 >= rows.levels;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.level[i] > d) other = rows.values[i] + other;
        if (rows.level[i] != d) continue;
        std::strncpy(s.name[s.n], rows.name(i), namebytes - 1);
        s.value[s.n++] = rows.values[i];
    }
    if (!last) {
        std::strncpy(s.name[s.n], othername.c_str(), namebytes - 1);
        s.value[s.n++] = other;
    }
    return s;
}

namespace {

// The length in bytes of the piece of text at i (a byte, or a mark and its character's
// UTF-8, whose lead byte tells its length: the bytes after it may be code page 866's
// letters, 0x80 to 0xBF as continuation bytes are) and its cells.
std::size_t piece(const std::string& text, std::size_t i, int* cells) {
    const char c = text[i];
    if (c != narrowmark && c != widemark) {
        *cells = 1;
        return 1;
    }
    *cells = c == widemark ? 2 : 1;
    if (i + 1 >= text.size()) return 1;
    const auto lead = static_cast<unsigned char>(text[i + 1]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(1 + length, text.size() - i);
}

}  // namespace

std::string leveltitle(const std::string& title, int d, const std::string& othername, int limit,
                       const std::string& ellipsis, int ellipsiscells) {
    std::string full = title;
    for (int i = 0; i < d; ++i) full += ": " + othername;
    std::vector<std::size_t> ends;  // where each piece ends, and the cells up to there
    std::vector<int> upto;
    int cells = 0;
    for (std::size_t i = 0; i < full.size();) {
        int c = 0;
        i += piece(full, i, &c);
        cells += c;
        ends.push_back(i);
        upto.push_back(cells);
    }
    if (cells <= limit) return full;
    std::size_t keep = 0;
    for (std::size_t k = 0; k < ends.size() && upto[k] + ellipsiscells <= limit; ++k)
        keep = ends[k];
    return full.substr(0, keep) + ellipsis;
}
