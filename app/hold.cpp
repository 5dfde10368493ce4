// movingleft2 as the user meets it: the slice slides out (render/pullout.h), stays out
// with the legend back and the pointer shown until a button goes down, and slides back;
// the backend hears when it is out and when it is back in the pie (announce).
#include "app/keyboard.h"
#include "app/presentation.h"
#include "furniture/legend.h"
#include "platform/kit/kit.h"
#include "render/pie_body.h"
#include "render/pullout.h"

namespace {

// The first poll with any button down ends the hold, even the button of the press that
// started the pull-out, wherever the pointer is. With --keys Enter or Space end it too,
// and so does Esc, which the loop then reads as its next key; other keys are read and
// ignored. Without --keys the keyboard is not read: a key waits for the loop. True when
// the hold ended with a press on a pixel of colour (the pointer's sample point, two
// pixels left of and above its hot spot, as the loop samples it) or with Enter or Space;
// colour -1 asks for no sample.
bool holduntilpress(Keyboard* keyboard, int colour) {
    int x = 0, y = 0, buttons = 0;  // the button bits, 0 while none is down
    for (;;) {
        mousestatus(&x, &y, &buttons);
        if (buttons != 0) return colour >= 0 && getpoint(x - 2, y - 2) == colour;
        if (keyboard == nullptr || !keyboard->keys()) continue;
        const Key key = keyboard->read();
        if (key == Key::press) return true;
        if (key == Key::quit) {
            keyboard->keep(key);
            return false;
        }
    }
}

}  // namespace

bool movingleft2(const Chart& chart, int k, const Controls& controls, Keyboard* keyboard,
                 int opens) {
    mousehide();
    Pullout pullout;
    // Without memory for the block: no animation, and the pointer stays hidden.
    if (!slideout(chart, k, &pullout, controls.animation)) return false;
    beep();
    // The original's legend is drawn as it always was; names reach far enough across to
    // meet a slice held up and to the left, which stays whole in front of them.
    if (chart.legend == LegendForm::names)
        writingofprocents(chart, heldbox(chart, pullout));
    else
        writingofprocents(chart);
    announce(SliceEvent::pulledout, k);
    mouseshow();
    const bool onit = holduntilpress(keyboard, k == opens ? chart.color[k] : -1);
    mousehide();
    slideback(chart, pullout, controls.animation);
    beep();
    diagrammawithoutpart1(chart, chart.n);
    endpullout(&pullout);
    announce(SliceEvent::back, k);
    mouseshow();
    return onit && k == opens;
}
