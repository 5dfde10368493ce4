/*
 * Checks that blkget copies a screen rectangle into a caller's buffer and that blkput paints it
 * back elsewhere. The tests first paint a pattern that depends on position, or plant marker
 * values, so a shifted or unwanted copy shows up as a wrong byte. The viewport treats the two
 * calls differently: a get that crosses it yields an empty block, while a put is trimmed to it.
 */
#include <vector>

#include "tests/platform/kit/kit_fixture.h"

namespace {

std::uint8_t pattern(int x, int y) {
    return static_cast<std::uint8_t>(x * 7 + y * 13);
}

void drawpattern() {
    for (int y = 0; y < kit::screenheight; ++y)
        for (int x = 0; x < kit::screenwidth; ++x) drwline(1, pattern(x, y), x, y, x, y);
}

// Four header bytes, then one byte a pixel; the 0xAB filling reveals whether blkget wrote any
// pixels.
struct Block {
    explicit Block(int columns, int rows) : mem(4 + columns * rows, 0xAB) {}
    RasterBlock* get() { return reinterpret_cast<RasterBlock*>(mem.data()); }
    std::vector<std::uint8_t> mem;
};

TEST_F(KitTest, BlockRoundTrip) {
    drawpattern();
    Block b(10, 5);
    blkget(10, 20, 19, 24, b.get());
    EXPECT_EQ(b.get()->width, 9);
    EXPECT_EQ(b.get()->height, 4);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c)
            ASSERT_EQ(blockpixels(b.get())[r * 10 + c], pattern(10 + c, 20 + r)) << r << "," << c;

    drwfillbox(1, 0, 0, 0, 639, 479);
    blkput(1, 300, 400, b.get());
    for (int y = 0; y < kit::screenheight; ++y)
        for (int x = 0; x < kit::screenwidth; ++x) {
            // Screen (300, 400) must show what came from (10, 20), hence the offsets 290 and 380.
            const bool inside = x >= 300 && x < 310 && y >= 400 && y < 405;
            ASSERT_EQ(kit::pixel(x, y), inside ? pattern(x - 290, y - 380) : 0) << x << "," << y;
        }
}

TEST_F(KitTest, BlockGetOutsideViewportCopiesNothing) {
    drawpattern();
    setview(20, 20, 619, 459);
    for (auto [x1, y1, x2, y2] : {std::array{19, 20, 30, 30}, std::array{20, 20, 620, 30},
                                  std::array{600, 450, 610, 460}, std::array{30, 30, 25, 40}}) {
        Block b(20, 20);
        b.get()->width = b.get()->height = 77;
        blkget(x1, y1, x2, y2, b.get());
        EXPECT_EQ(b.get()->width, 0);
        EXPECT_EQ(b.get()->height, 0);
        EXPECT_EQ(blockpixels(b.get())[0], 0xAB);
    }
}

TEST_F(KitTest, BlockPutIsCutToViewport) {
    Block b(10, 10);
    blkget(0, 0, 9, 9, b.get());  // all 0
    for (int i = 0; i < 100; ++i) blockpixels(b.get())[i] = 5;
    setview(20, 20, 619, 459);
    blkput(1, 15, 455, b.get());  // reaches left of and below the viewport
    // The block spans x 15 to 24 and y 455 to 464, so 5 * 5 = 25 pixels remain.
    EXPECT_TRUE(onlyrect(5, 20, 455, 24, 459));
    blkput(0, 100, 100, b.get());
    blkput(1, -100, 100, b.get());
    EXPECT_EQ(countof(5), 25);
}

}  // namespace
