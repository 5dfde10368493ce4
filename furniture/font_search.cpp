#include "furniture/font_search.h"

#include <sys/stat.h>

#include <cerrno>

#include "furniture/font_file.h"

namespace {

// "the current folder" for the bare name, else the folder the place names: the place up to
// the separators before its last name (the root when they begin it), as a path's parent
// is. Worked on the name's bytes rather than through std::filesystem, whose path
// parser would be the biggest part of the page's program's font search.
std::string folderof(const std::string& place) {
    std::size_t end = place.rfind('/');
    if (end == std::string::npos) return "the current folder";
    while (end > 0 && place[end - 1] == '/') --end;
    return end == 0 ? "/" : place.substr(0, end);
}

// Whether there is anything at place to read, or a name that cannot be looked at (a
// symbolic link in a loop): only a place that is missing, or under a missing folder, is
// passed over.
bool there(const std::string& place) {
    struct stat status;
    return stat(place.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

}  // namespace

std::vector<std::string> fontplaces(const std::string& chosen, const std::string& datafolder) {
    if (!chosen.empty()) return {chosen};
    std::vector<std::string> places = {fontfilename};
    if (!datafolder.empty())
        places.push_back(datafolder + (datafolder.back() == '/' ? "" : "/") + fontfilename);
    return places;
}

bool findfont(const std::vector<std::string>& places, Font* font, std::string* problem) {
    std::string lookedin;
    for (const std::string& place : places) {
        // A file that is there but refused ends the search: the user would not guess that
        // a font further down the list was used instead. So does a name that cannot be
        // looked at (a symbolic link in a loop), whose reading then says why.
        if (places.size() == 1 || there(place)) {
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
