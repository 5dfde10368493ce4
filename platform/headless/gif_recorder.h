// The runner's animated GIF: every picture the program shows, each held as long as the
// run held it. Pictures are written one behind (a picture's delay is known only when the
// next one comes), so a long run needs no more memory than two screens. The file is made
// as a shot is (platform/files/output_file.h), opened before the run so that a GIF that
// cannot be made is known before anything else is. Enlarged, every pixel is a square of
// scale x scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/output_file.h"

struct GifFileType;

class GifRecorder {
  public:
    explicit GifRecorder(std::string path, int scale = 1);
    ~GifRecorder();  // an unfinished file is removed
    GifRecorder(const GifRecorder&) = delete;
    GifRecorder& operator=(const GifRecorder&) = delete;

    // Opens the file, before anything is recorded; false with the problem.
    bool open();
    // The screen (640 x 480 palette indices) as it stands at ms into the run. Kept as a new
    // picture when it differs from the one before or follows a stop; a picture held for
    // less than a GIF tick (10 ms) is replaced by the next. changed is false when the
    // screen is known to be the one given last time, which then is not looked at again.
    bool picture(const std::uint8_t* screen, long ms, bool changed = true);
    // The recording pauses at ms: the last picture is held until then.
    bool stop(long ms);
    // Ends the file (stopping at ms) and puts it in place; with no picture, no file.
    bool finish(long ms);

    const std::string& problem() const { return problem_; }

  private:
    bool start();
    bool write(long untilms);
    bool put(int left, int top, int width, int height, long delay);
    bool fail(const std::string& what);
    void close();

    std::string path_, problem_;
    int scale_ = 1;
    std::vector<std::uint8_t> row_;  // a row of the box, enlarged
    OutputFile output_;
    int fd_ = -1;                        // the open file until its header is written
    GifFileType* gif_ = nullptr;         // from then on
    std::vector<std::uint8_t> shown_;    // the picture the file shows so far
    std::vector<std::uint8_t> pending_;  // the next picture, not yet written
    long pendingat_ = 0;
    bool haspending_ = false;
};
