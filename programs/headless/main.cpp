// piechart-headless: the program on a backend with no window, driven by a script. Its
// options are in command_line.cpp (and `piechart-headless --help`).
//
// Everything that can be refused is checked before any output is made, and an output
// made before a later one is refused is taken away again: a refused run leaves nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "furniture/font_search.h"
#include "furniture/glyph_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/kit/kit_state.h"
#include "programs/headless/command_line.h"

namespace {

namespace fs = std::filesystem;

// What a refusal takes away again: an output made before a later one was refused.
std::vector<std::function<void()>> undo;

// A refusal that is not about the command line's form: one line, no usage.
[[noreturn]] void refuse(const std::string& message) {
    for (auto made = undo.rbegin(); made != undo.rend(); ++made) (*made)();
    std::fprintf(stderr, "piechart-headless: %s\n", message.c_str());
    std::exit(statusbadscript);
}

// The folder an output file goes into must be there: the runner makes no folders for it.
void checkfolderof(const std::string& path, const char* what) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code failed;
    if (!folder.empty() && !fs::is_directory(folder, failed))
        refuse("cannot write the " + std::string(what) + " " + path + ": no folder " +
               folder.string());
}

// A file the run reads. An output that is the same file, by whatever name, link or hard
// link, would be emptied before it is read or replaced under the user's feet; a device or
// a pipe is not harmed by being written.
struct Input {
    std::string what, path;
    dev_t device;
    ino_t inode;
};

void addinput(std::vector<Input>* inputs, const char* what, const std::string& path) {
    struct stat file {};
    const int found = path == "-" ? ::fstat(STDIN_FILENO, &file) : ::stat(path.c_str(), &file);
    if (found == 0 && S_ISREG(file.st_mode))
        inputs->push_back({what, path == "-" ? "standard input" : path, file.st_dev, file.st_ino});
}

// The script, the data file, the screen font (the one named, or the first of the places
// the program looks in that holds one) and, when the run has a text of the user's (a data
// file or a title), the glyph file or files it would read for a character beyond code
// page 866: which characters those are is known only once the run has read the text.
std::vector<Input> inputsof(const HeadlessCommandLine& line) {
    std::vector<Input> inputs;
    addinput(&inputs, "script", line.scriptpath);
    if (!line.data.file.empty()) addinput(&inputs, "data file", line.data.file);
    std::error_code failed;
    for (const std::string& place : fontplaces(line.program.font, line.program.datafolder)) {
        if (!fs::exists(place, failed)) continue;
        addinput(&inputs, "screen font", place);
        break;
    }
    if (!line.data.file.empty() || line.data.hastitle)
        for (const std::string& file : glyphfiles(
                 glyphplaces(line.program.glyphs, line.program.font, line.program.datafolder)))
            addinput(&inputs, "glyph file", file);
    return inputs;
}

void checknotinput(const std::vector<Input>& inputs, const std::string& path,
                   const std::string& what) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return;
    for (const Input& input : inputs)
        if (input.device == file.st_dev && input.inode == file.st_ino)
            refuse("cannot write the " + what + " " + path + ": it is the " + input.what + " " +
                   input.path);
}

// A frame is DIR/0001.png, 0002.png, ...: none of those already there may be an input.
void checkframes(const std::vector<Input>& inputs, const std::string& framesdir) {
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(framesdir, failed)) {
        const fs::path name = entry.path().filename();
        const std::string stem = name.stem().string();
        if (name.extension() == ".png" && stem.size() >= 4 &&
            stem.find_first_not_of("0123456789") == std::string::npos)
            checknotinput(inputs, entry.path().string(), "frame");
    }
}

// Opens the log without emptying it yet, so that a later refusal can leave an earlier
// file as it was; a new file goes again if the run is refused.
std::FILE* openlog(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) undo.push_back([path] { ::unlink(path.c_str()); });
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) refuse("cannot write the log " + path + ": " + std::strerror(errno));
    std::FILE* file = ::fdopen(fd, "w");
    if (file == nullptr) refuse("cannot write the log " + path);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessCommandLine line;
    CLI::App app;
    describecommandline(app, line);
    if (const auto status = parsecommandline(app, argc, argv)) return *status;
    HeadlessOptions& options = line.machine;
    line.program.datafolder = installeddatafolder(PIECHART_DATA_FROM_PROGRAM);

    std::string text, error;
    if (!readscript(line.scriptpath, &text, &error))
        refuse("cannot read " + line.scriptpath + ": " + error);
    std::vector<ScriptCommand> script;
    if (!parsescript(text, &script, &error)) refuse(line.scriptpath + ": " + error);
    if (!line.logpath.empty()) checkfolderof(line.logpath, "log");
    if (!options.gifpath.empty()) checkfolderof(options.gifpath, "GIF");
    std::error_code failed;
    if (!options.framesdir.empty() && fs::exists(options.framesdir, failed) &&
        !fs::is_directory(options.framesdir, failed))
        refuse("cannot write frames into " + options.framesdir + ": not a folder");
    const std::vector<Input> inputs = inputsof(line);
    if (!line.logpath.empty()) checknotinput(inputs, line.logpath, "log");
    if (!options.gifpath.empty()) checknotinput(inputs, options.gifpath, "GIF");
    if (!options.framesdir.empty()) checkframes(inputs, options.framesdir);
    for (const ScriptCommand& command : script)
        if (command.kind == ScriptCommand::Kind::shot) checknotinput(inputs, command.file, "shot");

    // The GIF is opened first: until the run ends it is only a temporary file, which a
    // later refusal takes away.
    if (!options.gifpath.empty()) {
        options.gif = std::make_unique<GifRecorder>(options.gifpath);
        if (!options.gif->open()) refuse(options.gif->problem());
        undo.push_back([&options] { options.gif.reset(); });
    }
    if (!line.logpath.empty()) options.log = openlog(line.logpath);
    if (!options.framesdir.empty() && !fs::is_directory(options.framesdir, failed) &&
        !fs::create_directories(options.framesdir, failed))
        refuse("cannot make " + options.framesdir + ": " + failed.message());
    // Emptied only now, once nothing more can be refused; a device (/dev/null) has
    // nothing to empty.
    struct stat log {};
    if (options.log != nullptr && ::fstat(::fileno(options.log), &log) == 0 &&
        S_ISREG(log.st_mode) && ::ftruncate(::fileno(options.log), 0) != 0)
        refuse("cannot write the log " + line.logpath + ": " + std::strerror(errno));
    undo.clear();
    options.logpath = line.logpath;

    useslicepalette(line.program.palette);
    HeadlessBackend backend(std::move(options), std::move(script));
    kit::reset(&backend);
    programmain(line.program, line.data);
}
