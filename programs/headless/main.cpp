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
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/kit/kit_state.h"
#include "programs/headless/command_line.h"

namespace {

namespace fs = std::filesystem;

// A refusal that is not about the command line's form: one line, no usage.
[[noreturn]] void refuse(const std::string& message) {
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

// Opens the log without emptying it yet, so that a later refusal can leave an earlier
// file as it was; created tells whether the file is new.
std::FILE* openlog(const std::string& path, bool* created) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    *created = fd >= 0;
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

    bool logcreated = false;
    if (!line.logpath.empty()) options.log = openlog(line.logpath, &logcreated);
    if (!options.framesdir.empty() && !fs::is_directory(options.framesdir, failed) &&
        !fs::create_directories(options.framesdir, failed)) {
        if (logcreated) ::unlink(line.logpath.c_str());
        refuse("cannot make " + options.framesdir + ": " + failed.message());
    }
    // Emptied only now, once nothing more can be refused; a device (/dev/null) has
    // nothing to empty.
    struct stat log {};
    if (options.log != nullptr && ::fstat(::fileno(options.log), &log) == 0 &&
        S_ISREG(log.st_mode) && ::ftruncate(::fileno(options.log), 0) != 0)
        refuse("cannot write the log " + line.logpath + ": " + std::strerror(errno));
    options.logpath = line.logpath;

    HeadlessBackend backend(std::move(options), std::move(script));
    kit::reset(&backend);
    programmain(line.program, line.data);
}
