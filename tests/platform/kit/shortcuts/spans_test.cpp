#include <random>
#include <vector>

#include "tests/platform/kit/kit_fixture.h"

namespace {

std::vector<std::uint8_t> screenbytes() {
    return {kit::screen(), kit::screen() + kit::screenwidth * kit::screenheight};
}

// Spans of every length up to 40 (the painting works in stores of 8, 4 and 1), anywhere
// on the screen and beyond its edges, over a screen that already shows colours, under
// viewports that cut them or not: the same screen as drwfillbox span by span.
TEST_F(KitTest, PaintedSpansAreThoseOfDrwfillboxRowByRow) {
    std::mt19937 rng(15);
    std::uniform_int_distribution<> x(-30, 660), y(-10, 490), length(1, 40);
    std::vector<kit::Span> spans;
    for (int i = 0; i < 3000; ++i) {
        const int xa = x(rng);
        spans.push_back({static_cast<std::int16_t>(y(rng)), static_cast<std::int16_t>(xa),
                         static_cast<std::int16_t>(xa + length(rng) - 1)});
    }
    spans.push_back({100, 50, 49});  // xb < xa: nothing
    const kit::View views[] = {{0, 0, 639, 479}, {20, 20, 619, 459}, {300, 200, 305, 200}};
    for (const kit::View& v : views) {
        auto picture = [&](bool batch) {
            kit::reset();
            res640();
            for (int i = 0; i < 640; i += 8) drwline(1, 3 + i % 5, i, 0, 639 - i, 479);
            setview(v.x1, v.y1, v.x2, v.y2);
            if (batch) {
                kit::paintspans(9, spans.data(), static_cast<int>(spans.size()));
            } else {
                for (const kit::Span& s : spans)
                    if (s.xa <= s.xb) drwfillbox(1, 9, s.xa, s.y, s.xb, s.y);
            }
            return screenbytes();
        };
        EXPECT_TRUE(picture(true) == picture(false)) << "view " << v.x1 << ", " << v.y1;
    }
}

TEST_F(KitTest, PaintedSpansMarkTheScreenChangedOnlyWhenAPixelIsPainted) {
    kit::takechanged();
    const kit::Span outside[] = {{-1, 0, 639}, {480, 0, 639}, {5, -20, -1}, {5, 640, 700}};
    kit::paintspans(9, outside, 4);
    EXPECT_FALSE(kit::takechanged());
    const kit::Span one[] = {{5, 639, 700}};
    kit::paintspans(9, one, 1);
    EXPECT_TRUE(kit::takechanged());
    EXPECT_EQ(kit::pixel(639, 5), 9);
    EXPECT_EQ(countof(9), 1);
}

}  // namespace
