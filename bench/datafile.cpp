// The readers' cost on files of 1 MB, the most a data file may be, as sheets save them:
// a wide sheet of a dozen rows and thousands of columns (German: semicolons, decimal
// commas, thousands points), the same as Excel's "Unicode text" (UTF-16, tabs) and in
// windows-1252 with euro signs, and a JSON file padded with white space. Each is read
// alone, and read and drawn: the first picture and every slice's pull-out, in-process.
#include "app/datafile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/support/chart_check.h"

namespace {

constexpr std::size_t megabyte = 1 << 20;

// A dozen rows under a heading, columns added until the text is nearly bytes long.
std::string widesheet(const char* delimiter, const char* euro, std::size_t bytes) {
    const std::string d = delimiter;
    std::vector<std::string> rows(13);
    rows[0] = "Land";
    const char* const names[] = {"Kuba",    "Indonesien", "Ukraine",   "Russland",
                                 "Belarus", "USA",        "Brasilien", "Mexiko",
                                 "Indien",  "China",      "Thailand",  "Australien"};
    for (int r = 1; r <= 12; ++r) rows[r] = names[r - 1];
    std::size_t size = 0;
    for (int column = 0; size < bytes - 400; ++column) {
        rows[0] +=
            d + "Q" + std::to_string(1 + column % 4) + " " + std::to_string(1990 + column / 4 % 40);
        size += 8;
        for (int r = 1; r <= 12; ++r) {
            const std::string value = std::to_string(1 + (r * 7919 + column * 104729) % 9000);
            std::string shown = value.size() > 3 ? value.substr(0, value.size() - 3) + "." +
                                                       value.substr(value.size() - 3)
                                                 : value;
            shown += "," + std::to_string(10 + (column + r) % 90) + euro;
            rows[r] += d + shown;
            size += d.size() + shown.size();
        }
    }
    std::string text;
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

std::string utf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

struct File {
    std::string bytes;
    DataKind kind;
    DataReading reading;
};

File file(int which) {
    File f{{}, DataKind::delimited, {}};
    switch (which) {
        case 0:
            f.bytes = widesheet(";", "", megabyte);
            break;
        case 1:
            // Two bytes a character: 1 MB.
            f.bytes = utf16(widesheet("\t", "", megabyte / 2));
            break;
        case 2:
            f.bytes = widesheet(";", " \x80", megabyte);
            f.reading.encoding = "windows-1252";
            break;
        default:
            f.bytes =
                "{" + std::string(megabyte - 200, ' ') +
                "\"slices\": [{\"name\": \"a\", \"value\": 3}, {\"name\": \"b\", \"value\": 1}]}";
            f.kind = DataKind::json;
            break;
    }
    return f;
}

const char* const names[] = {"wide sheet", "unicode text", "windows-1252", "json"};

void BM_ReadDataFile(benchmark::State& state) {
    const File f = file(static_cast<int>(state.range(0)));
    state.SetLabel(names[state.range(0)]);
    DataSet data;
    std::string reason;
    for (auto _ : state) {
        const bool ok = parsedataset(
            f.bytes, {.kind = f.kind, .name = "bench", .stem = "bench", .reading = f.reading},
            &data, &reason);
        if (!ok) state.SkipWithError(reason.c_str());
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ReadDataFile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ReadAndDrawDataFile(benchmark::State& state) {
    const File f = file(static_cast<int>(state.range(0)));
    state.SetLabel(names[state.range(0)]);
    DataSet data;
    std::string reason;
    chart::Visitor nothing;
    for (auto _ : state) {
        if (!parsedataset(f.bytes,
                          {.kind = f.kind, .name = "bench", .stem = "bench", .reading = f.reading},
                          &data, &reason))
            state.SkipWithError(reason.c_str());
        const std::vector<double> values(data.percent, data.percent + data.n);
        benchmark::DoNotOptimize(
            chart::drawchart(values, nothing, nullptr, data.title.c_str(), data.glyphs));
    }
}
BENCHMARK(BM_ReadAndDrawDataFile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
