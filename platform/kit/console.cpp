// The runtime's console, speaker and clock, and the program's frames and end: all
// handed to the backend.
#include <cstdlib>

#include "platform/kit/internal.h"

using namespace kit::detail;

int kbhit() {
    return backend->keywaiting() ? 1 : 0;
}

int getch() {
    return backend->readkey();
}

void sound(int hz) {
    backend->toneon(hz);
}

void nosound() {
    backend->toneoff();
}

void delay(int ms) {
    backend->wait(ms);
}

void beep() {
    sound(700);
    delay(40);
    nosound();
}

void showframe() {
    backend->frame();
}

void exitprogram(int status) {
    backend->exiting(status);
    std::exit(status);
}
