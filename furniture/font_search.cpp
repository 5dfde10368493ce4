#include "furniture/font_search.h"

#include <filesystem>
#include <system_error>

#include "furniture/font_file.h"

namespace {

// "the current folder" for the bare name, else the folder the place names.
std::string folderof(const std::string& place) {
    const std::filesystem::path folder = std::filesystem::path(place).parent_path();
    return folder.empty() ? "the current folder" : folder.string();
}

}  // namespace

std::vector<std::string> fontplaces(const std::string& chosen, const std::string& datafolder) {
    if (!chosen.empty()) return {chosen};
    std::vector<std::string> places = {fontfilename};
    if (!datafolder.empty()) places.push_back((std::filesystem::path(datafolder) / fontfilename));
    return places;
}

bool findfont(const std::vector<std::string>& places, Font* font, std::string* problem) {
    std::string lookedin;
    for (const std::string& place : places) {
        std::error_code failed;
        // A file that is there but refused ends the search: the user would not guess that
        // a font further down the list was used instead. So does a name that cannot be
        // looked at (a symbolic link in a loop), whose reading then says why.
        if (places.size() == 1 || std::filesystem::exists(place, failed) || failed) {
            std::string reason;
            if (readfontfile(place.c_str(), font, &reason)) return true;
            *problem = "cannot use the screen font " + place + ": " + reason;
            return false;
        }
        lookedin += (lookedin.empty() ? "" : " and in ") + folderof(place);
    }
    *problem = std::string("cannot find the screen font ") + fontfilename + " (looked in " +
               lookedin + ")";
    return false;
}
