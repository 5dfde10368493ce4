/*
 * Works out where a screenshot goes, writes the kit's screen there as an indexed PNG, and decodes
 * the embedded window icon. A folder from picturesfolder is what savescreenshot can take as its
 * target; homeshortened turns a path into its display form. The functions keep no state between
 * calls: environment, configuration file and clock are read afresh each time.
 */
#include "platform/sdl/screenshot.h"

#include <png.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/files/indexed_png.h"
#include "platform/kit/kit_state.h"
#include "platform/sdl/window_icon.h"

namespace {

namespace fs = std::filesystem;

bool isfolder(const std::string& path) {
    std::error_code failed;
    // With the error_code overload a failed lookup does not throw; it counts as no folder, so the
    // search moves on.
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
        // The key includes the opening quote, 18 characters; for "$HOME/Pictures" in quotes the
        // line has 33, leaving 33 - 18 - 1 = 14 for the value.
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
    // Resolution is one second, so two shots within the same second ask for the same name.
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::string picturesfolder() {
    const char* fromenv = std::getenv("XDG_PICTURES_DIR");
    if (fromenv != nullptr && isfolder(fromenv)) return fromenv;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return ".";
    // An entry naming a folder that no longer exists is passed over for the home folder.
    if (const std::string listed = fromuserdirs(home); isfolder(listed)) return listed;
    return home;
}

std::string homeshortened(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return path;
    std::string folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The slash check keeps a sibling out: with HOME=/home/u, /home/u/a.png becomes ~/a.png, but
    // /home/u2/a.png stays whole.
    if (folder == "/" || path.size() <= folder.size() + 1 ||
        path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
        return path;
    return "~" + path.substr(folder.size());
}

bool savescreenshot(const std::string& folder, std::string* saved, std::string* problem) {
    const auto colours = pngcolours(kit::palette());
    const IndexedPicture screen{kit::screen(), kit::screenwidth, kit::screenheight, colours};
    const std::string path = (fs::path(folder) / ("piechart-" + timestamp() + ".png")).string();
    std::string reason;
    if (writeindexedpng(path, screen, PngStyle::standard, &reason, OutputFile::Existing::kept,
                        saved))
        return true;
    *problem = "cannot save a screenshot in " + folder + ": " + reason;
    return false;
}

std::string windowiconrgba(int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, windowiconpng, sizeof windowiconpng) == 0)
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::string pixels(PNG_IMAGE_SIZE(image), '\0');
    // The zero stride means rows packed without gaps. This call releases libpng's state even when
    // it fails, so neither return needs png_image_free.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}
