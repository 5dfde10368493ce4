#include "furniture/font_file.h"

bool readfontfile(const char*, Font*, const char** reason) {
    if (reason) *reason = "not written yet";
    return false;
}
