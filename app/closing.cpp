/*
 * Hides and shuts down the mouse, then sets the caller's video mode.
 */
#include "app/presentation.h"
#include "platform/kit/kit.h"

void endpresentation(int vmode) {
    mousehide();
    mouseexit();
    videomodeset(vmode);
}
