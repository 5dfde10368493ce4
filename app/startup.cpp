// The first half of presentchart: the start-up checks, the graphics mode, the font, the
// layout and the first picture, in the order the hardware of the original demanded.
#include <string>

#include "app/layout.h"
#include "app/messages.h"
#include "app/presentation.h"
#include "app/shares.h"
#include "furniture/font_search.h"
#include "furniture/frame.h"
#include "furniture/legend.h"
#include "platform/kit/kit.h"
#include "render/pie_body.h"

namespace {

constexpr int neededvideomemorykb = 512;

// The one way out of a failed check: status 1 at once, the screen left as the check found
// it, and one line to the user (messages.h) saying what was missing and what to do.
[[noreturn]] void startupfailed(const std::string& why) {
    telluser(why);
    exitprogram(1);
}

// The line of each check, in the order the start-up makes them. A backend may add its own
// words (the display it could not open, the option that took a device away).
std::string withproblem(std::string what, const char* problem) {
    return *problem == '\0' ? what : what + ": " + problem;
}

std::string baddataset() {
    return "the data set cannot be shown as shares: it needs 1 to 12 values, none of them "
           "negative, and a positive total";
}

std::string noadapter() {
    return withproblem("no display to show the chart on", whyvga());
}

std::string littlevideomemory() {
    return "the display adapter has " + std::to_string(whichmem()) + " KB of video memory; " +
           std::to_string(neededvideomemorykb) + " KB are needed";
}

std::string nofont(const std::string& problem) {
    return problem + "; name one with --font FILE";
}

std::string nopointer() {
    return withproblem("no pointer device (mouse) to drive the chart with", whymouse());
}

}  // namespace

void describe(const Chart& chart, const double* values) {
    const char* names[tableentries];
    for (int i = 0; i < chart.n; ++i) names[i] = chart.name[i];
    describechart(chart.title.c_str(), names, values, chart.share, chart.n);
}

void drawwindow(const Chart& chart) {
    ramka(chart);
    writingofprocents(chart);
    // From here on all drawing stays inside the window: the frame, title and close box
    // are never touched again.
    setview(chart.x1 + chart.w, chart.y1 + chart.w, chart.x2 - chart.w, chart.y2 - chart.w);
    diagrammawithoutpart1(chart, chart.n);
}

void presentchart(const char* title, const Name* names, const double* values, int n,
                  const Presenting& how) {
    // A data set that cannot become shares is refused before anything reaches the screen.
    if (!sharesvalid(values, n)) startupfailed(baddataset());
    if (whichvga() == 0) startupfailed(noadapter());
    if (whichmem() < neededvideomemorykb) startupfailed(littlevideomemory());
    int vmode = videomodeget();
    res640();

    // A record the kit cannot draw with is refused just as a missing file is; the
    // screen stays as res640 left it and the video mode is not restored.
    Font newfont;
    std::string fontproblem;
    if (!findfont(how.fonts, &newfont, &fontproblem)) startupfailed(nofont(fontproblem));
    fontset(&newfont);

    const Chart chart = makechart(title, names, values, n, how.legend);
    describe(chart, values);
    drawwindow(chart);

    if (whichmouse() == 0) startupfailed(nopointer());
    // The default shape takes only once the services run; the call before mouseenter
    // is kept as the original made it.
    mousecursordefault();
    mouseenter();
    mouseshow();

    if (how.browse != nullptr)
        how.browse(chart, how);
    else
        eventloop(chart, how.controls);
    endpresentation(vmode);
}
