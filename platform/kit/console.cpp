// The runtime's console, speaker and clock, and the program's frames and end: all
// handed to the backend.
#include <cstdlib>

#include "platform/kit/internal.h"

using namespace kit::detail;

int kbhit() {
    return machine.backend->keywaiting() ? 1 : 0;
}

int getch() {
    return machine.backend->readkey();
}

void sound(int hz) {
    machine.backend->toneon(hz);
}

void nosound() {
    machine.backend->toneoff();
}

void delay(int ms) {
    machine.backend->wait(ms);
}

void beep() {
    // sound takes no duration, so the wait between it and nosound is what gives the tone its
    // length.
    sound(700);
    delay(40);
    nosound();
}

void showframe() {
    machine.backend->frame();
}

void settitle(const char* utf8) {
    machine.backend->settitle(utf8);
}

void describechart(const char* title, const char* const* names, const double* values,
                   const double* shares, int n) {
    machine.backend->describechart(title, names, values, shares, n);
}

void announce(SliceEvent what, int k) {
    machine.backend->announce(what, k);
}

void exitprogram(int status) {
    // The backend has to be told first, because std::exit does not return. It runs atexit handlers
    // and destroys static objects, but the callers' local objects are not destroyed.
    machine.backend->exiting(status);
    std::exit(status);
}
