// Every shortcut keeps every pixel: the first picture, every frame of every pull-out, the
// hold and the screen after it, for many data sets, drawn once with the shortcuts and once
// on the plain paths (kit::setplain), must be the same screens in the same order.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/builtin_data.h"
#include "platform/kit/kit_state.h"
#include "tests/support/chart_check.h"

namespace {

using chart::valuestext;

// ---- Recording the screens --------------------------------------------------------------

// Each screen of a run as a name and a 64-bit hash of its bytes (FNV-1a over 64-bit
// words), so two runs can be held against each other screen by screen.
class Recorder : public chart::Visitor {
  public:
    void firstpicture(const std::uint8_t* screen) override { keep("first picture", screen); }
    void frame(int k, int index, double, const std::uint8_t* screen) override {
        keep("slice " + std::to_string(k) + " frame " + std::to_string(index), screen);
    }
    void held(int k, const std::uint8_t* screen) override {
        keep("slice " + std::to_string(k) + " held", screen);
    }
    void after(int k, const std::uint8_t* screen) override {
        keep("after slice " + std::to_string(k), screen);
    }
    std::vector<std::string> names;
    std::vector<std::uint64_t> hashes;

  private:
    void keep(std::string name, const std::uint8_t* screen) {
        std::uint64_t hash = 14695981039346656037ull;
        for (int i = 0; i < kit::screenwidth * kit::screenheight; i += 8) {
            std::uint64_t word;
            __builtin_memcpy(&word, screen + i, 8);
            hash = (hash ^ word) * 1099511628211ull;
        }
        names.push_back(std::move(name));
        hashes.push_back(hash);
    }
};

// The screens of the chart's run, its slices pulled out in order, or each in turn when
// order is nullptr.
Recorder record(const std::vector<double>& values, bool plain, const std::vector<int>* order) {
    Recorder r;
    kit::setplain(plain);
    if (order != nullptr)
        chart::drawchart(values, r, *order);
    else
        chart::drawchart(values, r);
    kit::setplain(false);
    return r;
}

// The first screen where the two runs part, or "" when they never do.
std::string firstdifference(const std::vector<double>& values,
                            const std::vector<int>* order = nullptr) {
    const Recorder fast = record(values, false, order), plain = record(values, true, order);
    if (fast.names != plain.names) return "the runs show different screens";
    for (std::size_t i = 0; i < fast.hashes.size(); ++i)
        if (fast.hashes[i] != plain.hashes[i]) return plain.names[i];
    return "";
}

TEST(Shortcuts, SameScreensAsThePlainPathsForTheBuiltInChart) {
    const std::vector<double> values(std::begin(builtinvalues), std::end(builtinvalues));
    EXPECT_EQ(firstdifference(values), "");
}

TEST(Shortcuts, SameScreensAsThePlainPathsForChosenDataSets) {
    const std::vector<std::vector<double>> cases = {
        {1},                                   // one slice, the whole turn
        {1, 1},                                // halves: boundaries on 0 and 180 degrees
        {1, 1, 1, 1},                          // quarters: 90, 180, 270 degrees
        {1, 0, 2, 0, 1},                       // zeros between slices
        {1000, 1, 1000, 0.05},                 // tiny slices below 5 degrees
        {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},  // twelve equal slices
        {99, 1},                               // one slice almost whole
        {0.2, 0.6, 0.2},                       // a slice symmetric about the leftmost point
    };
    for (const auto& values : cases)
        EXPECT_EQ(firstdifference(values), "") << "values " << valuestext(values);
}

TEST(Shortcuts, SameScreensAsThePlainPathsForRandomDataSets) {
    std::mt19937_64 rng(20240615);
    for (int run = 0; run < 40; ++run) {
        const std::vector<double> values = chart::randomvalues(rng);
        EXPECT_EQ(firstdifference(values), "") << "values " << valuestext(values);
    }
}

// A long session: every slice pulled out in turn twice, the first again and again, then
// the slices backwards, so that each pull-out finds what earlier ones kept: the arcs and
// faces of the same slice at the same places, kept from other slices at the same seeds,
// or kept from the frame before and moved. A slice's first pull-out finds none of its own.
TEST(Shortcuts, SameScreensAsThePlainPathsWhenTheSlicesComeAgain) {
    auto session = [](int n) {
        std::vector<int> order;
        for (int round = 0; round < 2; ++round)
            for (int k = 0; k < n; ++k) order.push_back(k);
        order.insert(order.end(), {0, 0, 0});
        for (int k = n - 1; k >= 0; --k) order.push_back(k);
        return order;
    };
    const std::vector<double> builtin(std::begin(builtinvalues), std::end(builtinvalues));
    std::vector<std::vector<double>> sets = {builtin, {1, 1}, {1000, 1, 1000, 0.05}};
    std::mt19937_64 rng(20261231);
    for (int run = 0; run < 8; ++run) sets.push_back(chart::randomvalues(rng));
    for (const auto& values : sets) {
        const std::vector<int> order = session(static_cast<int>(values.size()));
        EXPECT_EQ(firstdifference(values, &order), "") << "values " << valuestext(values);
    }
}

}  // namespace
