// movingleft2 as the user meets it: the slice slides out (render/pullout.h), stays out
// with the legend back and the pointer shown until a button goes down, and slides back;
// the backend hears when it is out and when it is back in the pie (announce).
#include "app/presentation.h"
#include "furniture/legend.h"
#include "platform/kit/kit.h"
#include "render/pie_body.h"
#include "render/pullout.h"

namespace {

// The first poll with any button down ends the hold, even the button of the press that
// started the pull-out, wherever the pointer is.
void holduntilpress() {
    int x = 0, y = 0, buttons = 0;  // the button bits, 0 while none is down
    do {
        mousestatus(&x, &y, &buttons);
    } while (buttons == 0);
}

}  // namespace

void movingleft2(const Chart& chart, int k) {
    mousehide();
    Pullout pullout;
    if (!slideout(chart, k, &pullout)) return;  // no animation; the pointer stays hidden
    beep();
    writingofprocents(chart);
    announce(SliceEvent::pulledout, k);
    mouseshow();
    holduntilpress();
    mousehide();
    slideback(chart, pullout);
    beep();
    diagrammawithoutpart1(chart, chart.n);
    endpullout(&pullout);
    announce(SliceEvent::back, k);
    mouseshow();
}
