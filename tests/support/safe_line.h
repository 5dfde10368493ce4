// Whether a message is one line with nothing in it a terminal acts on: no C0 or C1 control
// character (C1 as UTF-8, 0xC2 0x80 to 0x9F) and no DEL. What every refusal and warning
// the readers write must be, checked alike by the tests and the fuzzers.
#pragma once

#include <cstddef>
#include <string>

inline bool safeline(const std::string& message) {
    for (std::size_t i = 0; i < message.size(); ++i) {
        const auto c = static_cast<unsigned char>(message[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == 0xC2 && i + 1 < message.size() &&
            static_cast<unsigned char>(message[i + 1]) <= 0x9F)
            return false;
    }
    return true;
}
