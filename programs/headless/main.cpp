// piechart-headless: the program on a backend with no window, driven by a script.
//
//   piechart-headless [--data FILE] [--title TEXT] [--frames DIR] [--log FILE]
//                     [--adapter none] [--video-memory KB] [--no-mouse] [--no-block-memory]
//                     SCRIPT
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/kit/kit_state.h"

namespace {

constexpr const char* usage =
    "usage: piechart-headless [--data FILE] [--title TEXT] [--frames DIR] [--log FILE] "
    "[--adapter none] [--video-memory KB] [--no-mouse] [--no-block-memory] SCRIPT\n";

[[noreturn]] void refuse(const std::string& message) {
    std::fprintf(stderr, "piechart-headless: %s\n%s", message.c_str(), usage);
    std::exit(statusbadscript);
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessOptions options;
    DataOptions data;
    data.program = "piechart-headless";
    std::string logpath, scriptpath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) refuse(arg + " needs a value");
            return argv[++i];
        };
        std::string error;
        if (takedataoption(argc, argv, &i, &data, &error)) {
            if (!error.empty()) refuse(error);
        } else if (arg == "--data") {
            data.file = value();
        } else if (arg == "--frames") {
            options.framesdir = value();
        } else if (arg == "--log") {
            logpath = value();
        } else if (arg == "--adapter") {
            if (value() != "none") refuse("--adapter takes only 'none'");
            options.adapter = false;
        } else if (arg == "--video-memory") {
            if (!parseint(value(), &options.videomemorykb))
                refuse("--video-memory takes a number of KB");
        } else if (arg == "--no-mouse") {
            options.mouse = false;
        } else if (arg == "--no-block-memory") {
            options.blockmemory = false;
        } else if (arg.starts_with("-") || !scriptpath.empty()) {
            refuse("unexpected argument '" + arg + "'");
        } else {
            scriptpath = arg;
        }
    }
    if (scriptpath.empty()) refuse("no script given");

    std::string text, error;
    if (!readscript(scriptpath, &text, &error)) refuse("cannot read " + scriptpath + ": " + error);
    std::vector<ScriptCommand> script;
    if (!parsescript(text, &script, &error)) refuse(scriptpath + ": " + error);

    std::error_code failed;
    if (!options.framesdir.empty() && !std::filesystem::is_directory(options.framesdir) &&
        !std::filesystem::create_directories(options.framesdir, failed)) {
        refuse("cannot make " + options.framesdir);
    }
    if (!logpath.empty() && !(options.log = std::fopen(logpath.c_str(), "w"))) {
        refuse("cannot write " + logpath);
    }
    options.logpath = logpath;

    HeadlessBackend backend(std::move(options), std::move(script));
    kit::reset(&backend);
    programmain(data);
}
