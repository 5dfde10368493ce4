// A look at what the drawing does with one data set, for finding out why a check fails:
//   chart_pictures DIR VALUE...
// writes DIR/first.png and DIR/held-K.png (slice K at its farthest) and prints the faults
// the property check finds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/indexed_png.h"
#include "platform/kit/kit_state.h"
#include "tests/support/chart_check.h"

namespace {

// The screen as the runner's shot would have it.
void writescreen(const std::string& path, const std::uint8_t* screen) {
    const auto colours = pngcolours(kit::palette());
    std::string reason;
    if (!writeindexedpng(path, {screen, kit::screenwidth, kit::screenheight, colours},
                         PngStyle::fast, &reason))
        std::fprintf(stderr, "chart_pictures: cannot write %s: %s\n", path.c_str(), reason.c_str());
}

class Pictures : public chart::PropertyCheck {
  public:
    Pictures(std::vector<double> values, std::string dir)
        : PropertyCheck(std::move(values)), dir(std::move(dir)) {}
    void firstpicture(const std::uint8_t* screen) override {
        PropertyCheck::firstpicture(screen);
        writescreen(dir + "/first.png", screen);
    }
    void frame(int k, int index, double i, const std::uint8_t* screen) override {
        PropertyCheck::frame(k, index, i, screen);
        if (index == 5) writescreen(dir + "/held-" + std::to_string(k) + ".png", screen);
    }
    std::string dir;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: chart_pictures DIR VALUE...\n");
        return 2;
    }
    // PIECHART_PLAIN=1 draws with every shortcut on its plain path.
    if (const char* plain = std::getenv("PIECHART_PLAIN"); plain && *plain == '1')
        kit::setplain(true);
    std::vector<double> values;
    for (int i = 2; i < argc; ++i) values.push_back(std::strtod(argv[i], nullptr));
    Pictures pictures(values, argv[1]);
    if (!chart::drawchart(values, pictures)) return 1;
    for (const std::string& f : pictures.faults) std::printf("%s\n", f.c_str());
    return pictures.faults.empty() ? 0 : 1;
}
