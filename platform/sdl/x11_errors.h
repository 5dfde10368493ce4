// What the X window system's protocol errors do to the desktop program. Kept apart so that
// the backend never sees Xlib's macros.
#pragma once

// Lets a message sent to a window that no longer exists pass without ending the program;
// every other X error goes on to the handler there was before (SDL's, then Xlib's, which
// prints it and exits). Called before SDL starts its video, so that SDL's own handler
// passes such errors on here and SDL puts this one back before it closes its connections.
void forgivemessagestogonewindows();
