// piechart-headless: the program on a backend with no window, driven by a script, or by
// a script of its own for an export (a picture, a pull-out's animation). Its options are
// in command_line.cpp (and `piechart-headless --help`).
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

#include "app/datafile.h"
#include "app/layout.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/shares.h"
#include "furniture/font_search.h"
#include "furniture/glyph_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/kit/kit_state.h"
#include "programs/headless/command_line.h"
#include "render/chart.h"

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

// The slice --pullout names in the chart: the first of that name (UTF-8, as the data file
// writes it), else the one of that number, counted from 1 round the pie. Refused when
// there is none, and when the slice has a share of 0, which the pie does not show and a
// press cannot pull out.
int pulledslice(const Chart& chart, const std::string& wanted) {
    int k = -1;
    for (int i = 0; i < chart.n && k < 0; ++i)
        if (fromcp866(chart.name[i]) == wanted) k = i;
    int number = 0;
    if (k < 0 && wanted.find_first_not_of("0123456789") == std::string::npos &&
        parseint(wanted, &number) && number >= 1 && number <= chart.n)
        k = number - 1;
    const std::string named = "--pullout " + echoed(std::string_view(wanted));
    if (k < 0)
        refuse(named + ": no slice has that name, nor that number (the slices are 1 to " +
               std::to_string(chart.n) + ")");
    if (!(chart.share[k] > 0))
        refuse(named + ": slice " + std::to_string(k + 1) +
               " has a share of 0; the pie shows nothing of it to pull out");
    return k;
}

// The export's script: the first picture; or the pointer onto the slice of colour, the
// press that pulls it out, the picture while it is held, the press that sends it back,
// and Esc. Between the gif commands (nothing without --gif) lies the pull-out as the
// README's animation shows it: half a second before the press, 0.7 s held out, 0.8 s
// after.
std::vector<ScriptCommand> exportscript(const std::string& shot, int colour) {
    using Kind = ScriptCommand::Kind;
    const auto command = [](Kind kind, int a = 0, const std::string& file = {}) {
        ScriptCommand c;
        c.kind = kind;
        c.a = a;
        c.file = file;
        return c;
    };
    std::vector<ScriptCommand> script;
    if (colour < 0) {
        script.push_back(command(Kind::shot, 0, shot));
    } else {
        script = {command(Kind::onto, colour), command(Kind::polls, 1), command(Kind::gif),
                  command(Kind::polls, 50),    command(Kind::press, 1), command(Kind::polls, 1),
                  command(Kind::release)};
        if (!shot.empty()) script.push_back(command(Kind::shot, 0, shot));
        for (const ScriptCommand& c :
             {command(Kind::polls, 70), command(Kind::press, 1), command(Kind::polls, 1),
              command(Kind::release), command(Kind::polls, 80), command(Kind::gif)})
            script.push_back(c);
    }
    script.push_back(command(Kind::key, 27));
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessCommandLine line;
    CLI::App app;
    describecommandline(app, line);
    if (const auto status = parsecommandline(app, argc, argv)) return *status;
    HeadlessOptions& options = line.machine;
    line.program.datafolder = installeddatafolder(PIECHART_DATA_FROM_PROGRAM);

    if (line.scriptpath == "-" && line.data.file == "-")
        refuse("standard input cannot be both the script and the data file");
    const std::string scriptname = line.scriptpath == "-" ? "standard input" : line.scriptpath;
    std::vector<ScriptCommand> script;
    if (!line.exporting()) {
        std::string text, error;
        if (!readscript(line.scriptpath, &text, &error))
            refuse("cannot read " + scriptname + ": " + error);
        if (!parsescript(text, &script, &error)) refuse(scriptname + ": " + error);
    }
    if (!line.shotpath.empty()) checkfolderof(line.shotpath, "shot");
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
    if (!line.shotpath.empty()) checknotinput(inputs, line.shotpath, "shot");
    // A picture's name says its format: one that says another would be a file that lies.
    for (const ScriptCommand& command : script)
        if (command.kind == ScriptCommand::Kind::shot && !namefits(command.file, ".png"))
            refuse(scriptname + ": line " + std::to_string(command.line) + ": shot " +
                   echoed(command.file) + ": a shot is a PNG picture; its name must end in .png");
    if (!line.shotpath.empty() && !namefits(line.shotpath, ".png"))
        refuse("--shot " + echoed(line.shotpath) +
               ": the shot is a PNG picture; its name must end in .png");
    if (!options.gifpath.empty() && !namefits(options.gifpath, ".gif"))
        refuse("--gif " + echoed(options.gifpath) +
               ": the animation is a GIF; its name must end in .gif");

    // The data set is read now, so that an export knows its slices before anything is
    // made; a data set the chart cannot show is refused only when the program starts, as
    // the program itself refuses it, after its outputs are made (the log takes its exit).
    DataSet data;
    std::string datarefused;
    const bool dataread = readdata(line.program, line.data, &data, &datarefused);
    if (line.exporting()) {
        // The slice's colour is what the press finds it by. Its names, shares and colours
        // are the chart's whatever the screen (its place on the screen, which the graphics
        // mode has not yet set, goes unused). A data set the start-up refuses pulls nothing.
        int colour = -1;
        if (dataread && !line.pullout.empty() && sharesvalid(data.percent, data.n)) {
            const Chart chart = makechart("", data.inf, data.percent, data.n);
            colour = chart.color[pulledslice(chart, line.pullout)];
        }
        script = exportscript(line.shotpath, colour);
        options.pointer = line.pointer;
    }

    // The GIF is opened first: until the run ends it is only a temporary file, which a
    // later refusal takes away.
    if (!options.gifpath.empty()) {
        options.gif = std::make_unique<GifRecorder>(options.gifpath, options.scale);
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
    if (!dataread) {
        telluser(datarefused);
        exitprogram(1);
    }
    programmain(line.program, data);
}
