#include "platform/headless/gif_recorder.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/kit/kit_state.h"

namespace {

constexpr int w = kit::screenwidth, h = kit::screenheight;
constexpr std::size_t screenbytes = static_cast<std::size_t>(w) * h;

// GIF delays are in hundredths of a second; times are rounded, not their differences, so
// the delays of a long run add up to its length.
long ticks(long ms) {
    return (ms + 5) / 10;
}

// The smallest rectangle holding every pixel where two pictures differ; the whole screen
// when nothing was shown before.
struct Box {
    int left = 0, top = 0, width = w, height = h;
};
Box changedbox(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    if (before.empty()) return {};
    int x1 = w, y1 = h, x2 = -1, y2 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            if (before[at] == after[at]) continue;
            x1 = std::min(x1, x);
            x2 = std::max(x2, x);
            y1 = std::min(y1, y);
            y2 = std::max(y2, y);
        }
    if (x2 < 0) return {0, 0, 1, 1};  // the same picture held on: one pixel stands for it
    return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

}  // namespace

GifRecorder::GifRecorder(std::string path, int scale) : path_(std::move(path)), scale_(scale) {}

GifRecorder::~GifRecorder() {
    close();
}

// The file goes, with whatever was written of it.
void GifRecorder::close() {
    if (gif_ != nullptr) {
        int error = 0;
        EGifCloseFile(gif_, &error);
        gif_ = nullptr;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    output_.discard();
}

bool GifRecorder::fail(const std::string& what) {
    if (problem_.empty()) problem_ = "cannot write " + path_ + ": " + what;
    close();
    return false;
}

bool GifRecorder::open() {
    std::string reason;
    fd_ = output_.open(path_, &reason);
    return fd_ >= 0 || fail(reason);
}

// The file's header: the screen's size, the kit's palette, and "loop for ever".
bool GifRecorder::start() {
    if (fd_ < 0) return fail("not opened");
    int error = 0;
    gif_ = EGifOpenFileHandle(fd_, &error);
    if (gif_ == nullptr) return fail(GifErrorString(error));
    fd_ = -1;  // giflib closes it with the file
    GifColorType colours[256];
    const auto& palette = kit::palette();
    for (int i = 0; i < 256; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifSetGifVersion(gif_, true);
    const bool header =
        map != nullptr && EGifPutScreenDesc(gif_, w * scale_, h * scale_, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!header) return fail(GifErrorString(gif_->Error));
    unsigned char netscape[] = "NETSCAPE2.0";
    unsigned char loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 11, netscape) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif_) != GIF_OK)
        return fail(GifErrorString(gif_->Error));
    return true;
}

// One picture of the file: the pending picture's pixels in the box, held delay ticks; the
// box is in the screen's pixels, each written as scale x scale.
bool GifRecorder::put(int left, int top, int width, int height, long delay) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // each picture is drawn over the one before
    control.DelayTime = static_cast<int>(delay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
        EGifPutImageDesc(gif_, left * scale_, top * scale_, width * scale_, height * scale_, false,
                         nullptr) != GIF_OK)
        return fail(GifErrorString(gif_->Error));
    for (int y = top; y < top + height; ++y) {
        GifPixelType* row = pending_.data() + static_cast<std::size_t>(y) * w + left;
        if (scale_ > 1) {
            row_.clear();
            for (int x = 0; x < width; ++x) row_.insert(row_.end(), scale_, row[x]);
            row = row_.data();
        }
        for (int copy = 0; copy < scale_; ++copy)
            if (EGifPutLine(gif_, row, width * scale_) != GIF_OK)
                return fail(GifErrorString(gif_->Error));
    }
    return true;
}

// Writes the pending picture, held until untilms, as the part of the screen it changes.
// A delay has sixteen bits, at most 655.35 s: a longer hold goes on in pictures of one
// pixel that change nothing, so the file's delays still add up to the run's length.
bool GifRecorder::write(long untilms) {
    if (!haspending_) return true;
    haspending_ = false;
    if (!problem_.empty() || (gif_ == nullptr && !start())) return false;
    constexpr long longest = 65535;
    long delay = std::max(1L, ticks(untilms) - ticks(pendingat_));
    const Box box = changedbox(shown_, pending_);
    if (!put(box.left, box.top, box.width, box.height, std::min(delay, longest))) return false;
    for (delay -= longest; delay > 0; delay -= longest)
        if (!put(0, 0, 1, 1, std::min(delay, longest))) return false;
    shown_.swap(pending_);
    return true;
}

bool GifRecorder::picture(const std::uint8_t* screen, long ms, bool changed) {
    if (!problem_.empty()) return false;
    if (haspending_ && !changed) return true;
    if (haspending_ && std::memcmp(pending_.data(), screen, screenbytes) == 0) return true;
    if (haspending_ && ticks(ms) > ticks(pendingat_) && !write(ms)) return false;
    pending_.assign(screen, screen + screenbytes);
    pendingat_ = ms;
    haspending_ = true;
    return true;
}

bool GifRecorder::stop(long ms) {
    if (!problem_.empty()) return false;
    return write(ms);
}

bool GifRecorder::finish(long ms) {
    if (!stop(ms)) return false;
    if (gif_ == nullptr) {  // nothing was recorded: no file
        close();
        return true;
    }
    int error = 0;
    const int closed = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (closed != GIF_OK) return fail(GifErrorString(error));
    std::string reason;
    return output_.place(&reason) || fail(reason);
}
