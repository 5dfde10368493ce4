#pragma once

// Reading a console font's bytes from a file, gzip-compressed or plain, for convertpsf.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// More than any console font holds (the largest are a few hundred KB): reading stops
// here, so a small compressed file cannot make the tool take gigabytes.
inline constexpr std::size_t maxpsfbytes = 4 * 1024 * 1024;

// Reads everything from fd, uncompressing gzip data (plain data passes through), and
// closes fd. False, with a one-line reason, when it cannot be read or holds more than
// limit bytes once uncompressed.
bool readpsffile(int fd, std::vector<std::uint8_t>& bytes, std::string& reason,
                 std::size_t limit = maxpsfbytes);

// The same for the font file at path. False, with a one-line reason, when it cannot be
// opened either.
bool readpsfpath(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason);
