#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/kit/kit_state.h"
#include "platform/sdl/window_icon.h"

namespace {

namespace fs = std::filesystem;

bool isfolder(const std::string& path) {
    std::error_code failed;
    return !path.empty() && fs::is_directory(path, failed);
}

// XDG_PICTURES_DIR="$HOME/Pictures" as xdg-user-dirs writes it: a quoted path that may
// start with $HOME.
std::string fromuserdirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path dirs =
        (config != nullptr && *config != '\0' ? fs::path(config) : fs::path(home) / ".config") /
        "user-dirs.dirs";
    std::ifstream in(dirs);
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(key) || !line.ends_with("\"")) continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        return value;
    }
    return {};
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

// The screen into file; false with libpng's reason when it stopped for one of its own.
bool writescreen(std::FILE* file, std::string* reason) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kit::screenwidth;
    image.height = kit::screenheight;
    image.format = PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP;
    image.colormap_entries = 256;
    png_byte colours[256 * 3];
    const auto& palette = kit::palette();
    for (int i = 0; i < 256; ++i) {
        colours[3 * i] = palette[i].r;
        colours[3 * i + 1] = palette[i].g;
        colours[3 * i + 2] = palette[i].b;
    }
    const bool written =
        png_image_write_to_stdio(&image, file, 0, kit::screen(), kit::screenwidth, colours) != 0;
    if (!written) *reason = image.message;
    png_image_free(&image);
    return written;
}

// Moves temporary to path unless path exists; errno tells why not.
bool movetofreename(const std::string& temporary, const std::string& path) {
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link is refused just the same
    // when the name exists.
    if (::link(temporary.c_str(), path.c_str()) != 0) return false;
    ::unlink(temporary.c_str());
    return true;
}

}  // namespace

std::string picturesfolder() {
    const char* fromenv = std::getenv("XDG_PICTURES_DIR");
    if (fromenv != nullptr && isfolder(fromenv)) return fromenv;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return ".";
    if (const std::string listed = fromuserdirs(home); isfolder(listed)) return listed;
    return home;
}

std::string homeshortened(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return path;
    std::string folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == "/" || path.size() <= folder.size() + 1 ||
        path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
        return path;
    return "~" + path.substr(folder.size());
}

bool savescreenshot(const std::string& folder, std::string* saved, std::string* problem) {
    const fs::path base = fs::path(folder) / ("piechart-" + timestamp());
    const std::string temporary = base.string() + ".part." + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (file == nullptr) {
        *problem = "cannot save a screenshot in " + folder + ": " + std::strerror(errno);
        return false;
    }
    // A full disk shows at a write or at the close, which writes what is buffered; the
    // system's reason comes first, libpng's own when there is none.
    std::string reason;
    errno = 0;
    bool written = writescreen(file, &reason);
    int error = written ? 0 : errno;
    if (std::fclose(file) != 0 && written) {
        error = errno;
        written = false;
    }
    if (!written) {
        *problem = "cannot save a screenshot in " + folder + ": " +
                   (error != 0 ? std::strerror(error) : reason);
        ::unlink(temporary.c_str());
        return false;
    }
    for (int n = 1; n <= 1000; ++n) {
        const std::string path = base.string() + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        if (movetofreename(temporary, path)) {
            *saved = path;
            return true;
        }
        if (errno != EEXIST) break;
    }
    *problem = "cannot name the screenshot in " + folder + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
}

std::string windowiconrgba(int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, windowiconpng, sizeof windowiconpng) == 0)
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::string pixels(PNG_IMAGE_SIZE(image), '\0');
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}
