/*
 * Sets up a CLI11 app with shared conventions, adds options whose values are checked before they
 * are stored, and turns a failed parse into one line. commonconventions has to come before the
 * functions that add options, which take up its defaults as they are created; parsecommandline
 * comes last. There the raw arguments are searched for mistakes first, then parsed, and errors
 * from both steps pass through the same failure message and whatwentwrong. The options hold
 * references to the caller's settings, so those must live until the parse is over. Decimal numbers
 * go through readdecimal twice, once to check and once to store.
 */
#include "programs/common/command_line.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>

#include "app/program.h"

namespace {

// An option's name as given: "--log" from "--log" and from "--log=FILE".
std::string optionname(const std::string& arg) {
    // Without a "=", find gives npos and substr returns the whole argument.
    return arg.substr(0, arg.find('='));
}

// What CLI11 lets pass: a repeated option, of which it would take the last, and an empty
// "--option=", for which it would take the next argument as the value. Both are mistakes
// worth a word; "" when there is neither.
std::string mistakenoption(const CLI::App& app, int argc, char** argv) {
    std::map<std::string, int> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // After "--" the rest are positional arguments, even those that begin with a dash.
        if (arg == "--") break;
        // A lone "-" stands for standard input, so it is a value and not an option.
        if (!arg.starts_with("-") || arg == "-") continue;
        const std::string name = optionname(arg);
        const CLI::Option* option = app.get_option_no_throw(name);
        // Unknown names are left to the parser, whose ExtrasError whatwentwrong puts into words.
        if (option == nullptr) continue;
        // One character longer than its name means that only the "=" follows: "--log=" has 6
        // characters, "--log" 5.
        if (arg.size() == name.size() + 1) return name + ": must not be empty";
        // Counted under the option's own name rather than as typed, so that -h and --help add up
        // to two uses of one option.
        if (++seen[option->get_name()] == 2) return name + " is given more than once";
    }
    return {};
}

// One line for what went wrong, in the program's words rather than the parser's.
std::string whatwentwrong(const CLI::App& app, const CLI::Error& error) {
    // CLI11 reports unknown options and surplus arguments with the same error; the leading dash
    // tells them apart. Only the first is named: an unknown "--colour red" leaves both words over,
    // and the line speaks of --colour.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = app.remaining();
        if (!extras.empty()) {
            const std::string& first = extras.front();
            return (first.starts_with("-") ? "unknown option " : "unexpected argument ") + first;
        }
    }
    // The parser's text starts with the option's name and a colon; what follows the colon is
    // dropped for plainer words.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        std::string what = error.what();
        return what.substr(0, what.find(':')) + " needs a value";
    }
    return error.what();
}

}  // namespace

std::optional<int> readdecimal(std::string_view text, int least, int most) {
    if (text.empty()) return std::nullopt;
    // from_chars would accept a leading minus, so everything but digits is refused first. After
    // this loop only a number too large for long long can still fail.
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    long long value = 0;
    // Twenty nines, for instance, overflow long long and come back as an error instead of a
    // wrapped value.
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failed != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Compared as long long, before narrowing: 4294967297 is refused here, where a cast made first
    // could turn it into 1.
    if (value < least || value > most) return std::nullopt;
    return static_cast<int>(value);
}

namespace {

// The entries of a list separated by commas, empty ones included.
std::vector<std::string_view> entries(std::string_view list) {
    // The views point into the caller's text, so they must not be kept beyond it.
    std::vector<std::string_view> all;
    for (std::size_t comma; (comma = list.find(',')) != std::string_view::npos;) {
        all.push_back(list.substr(0, comma));
        list.remove_prefix(comma + 1);
    }
    // What follows the last comma is an entry even when empty: "1," gives "1" and "", and an empty
    // list gives one empty entry, never none.
    all.push_back(list);
    return all;
}

std::string notdecimal(std::string_view text, int least, int most) {
    return "\"" + std::string(text) + "\" is not a decimal number from " + std::to_string(least) +
           " to " + std::to_string(most);
}

}  // namespace

// The app must have its name already, since the version text is put together here and not when it
// is printed.
void commonconventions(CLI::App& app, const std::string& usage) {
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", app.get_name() + " " + PIECHART_VERSION,
                         "Print the name and version and exit");
    // Options copy these defaults when they are added, so this has no effect on those added
    // earlier.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.get_formatter()->column_width(24);
    // usage is captured by value because the message is made during the parse, after this function
    // has returned.
    app.failure_message([usage](const CLI::App* failed, const CLI::Error& error) {
        return failed->get_name() + ": " + whatwentwrong(*failed, error) + " (usage: " + usage +
               ")\n";
    });
}

std::optional<int> parsecommandline(CLI::App& app, int argc, char** argv,
                                    void (*tell)(const std::string& line)) {
    try {
        // Thrown as a plain ParseError, so whatwentwrong does not take it for CLI11's
        // ArgumentMismatch and cut the text at its colon. Coming before the parse, a mistake such
        // as "--log=" wins even over --help.
        if (const std::string mistake = mistakenoption(app, argc, argv); !mistake.empty())
            throw CLI::ParseError(mistake, CLI::ExitCodes::ArgumentMismatch);
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        // --help and --version arrive as exceptions too. Success derives from ParseError, so this
        // handler has to stand first, or they would end as usage errors.
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::ostringstream said;
        // Called for the text alone: the failure message lands in said, and CLI11's own exit code
        // is dropped in favour of statususage.
        app.exit(error, std::cout, said);
        std::string line = said.str();
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (tell != nullptr)
            tell(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
        return statususage;
    }
    return std::nullopt;
}

// A validator returns the complaint, or an empty string to accept. The static one is built at the
// first call and shared by later ones.
const CLI::Validator& nonempty() {
    static const CLI::Validator validator(
        [](const std::string& value) {
            return value.empty() ? std::string("must not be empty") : std::string();
        },
        "", "nonempty");
    return validator;
}

CLI::Option* decimaloption(CLI::App& app, const std::string& name, int& value, int least, int most,
                           const std::string& description) {
    // Taken as text and read here, so that no reading of the parser's comes between.
    return app
        .add_option_function<std::string>(
            name,
            [&value, least, most](const std::string& text) {
                // value() cannot throw here: the check below has run the same reading on the same
                // text with the same bounds.
                value = readdecimal(text, least, most).value();
            },
            description)
        ->check(CLI::Validator(
            [least, most](const std::string& text) {
                if (text.empty()) return std::string("must not be empty");
                return readdecimal(text, least, most) ? std::string()
                                                      : notdecimal(text, least, most);
            },
            "", "decimal"));
}

CLI::Option* decimallistoption(CLI::App& app, const std::string& name, std::vector<int>& values,
                               int least, int most, const std::string& description) {
    return app
        .add_option_function<std::string>(
            name,
            [&values, least, most](const std::string& list) {
                // The list given replaces whatever default values held instead of adding to it.
                values.clear();
                for (const std::string_view entry : entries(list))
                    values.push_back(readdecimal(entry, least, most).value());
            },
            description)
        ->check(CLI::Validator(
            [least, most](const std::string& list) {
                if (list.empty()) return std::string("must not be empty");
                for (const std::string_view entry : entries(list)) {
                    // Told apart from a bad number so that the message shows the whole list; with
                    // bounds 0 and 255, "1,300" is refused by naming 300 alone.
                    if (entry.empty()) return "\"" + list + "\" has an empty entry";
                    if (!readdecimal(entry, least, most)) return notdecimal(entry, least, most);
                }
                return std::string();
            },
            "", "decimal list"));
}

std::string installeddatafolder(const char* fromprogram) {
    std::error_code failed;
    // Linux's link to the running executable. With the error code, a failure gives "" instead of
    // an exception.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || program.empty()) return {};
    // From /usr/bin/prog, "../share/x" becomes /usr/share/x; the ".." is resolved in the text
    // alone, without looking at the disk.
    return (program.parent_path() / fromprogram).lexically_normal().string();
}

void dataoptions(CLI::App& app, DataOptions& data, const std::string& file) {
    app.add_option(file, data.file,
                   "Chart this data file: delimited text (.csv, .tsv, .txt, ...: a name and "
                   "a value a row, as spreadsheets save it; - is standard input) or JSON "
                   "({\"title\": ..., \"slices\": [{\"name\": ..., \"value\": ...}]})")
        ->type_name(file == "FILE" ? "" : "FILE")
        ->check(nonempty());
    // hastitle records that the option was given, which the text could not tell when the title is
    // an empty string.
    app.add_option_function<std::string>(
           "--title", [&data](const std::string& text) { data.hastitle = true, data.title = text; },
           "The chart's title, instead of the file's own or its name (at most 77 characters)")
        ->type_name("TEXT");
    // The callbacks capturing reading refer to data.reading itself, so they stay valid after this
    // function returns.
    DataReading& reading = data.reading;
    app.add_option("--other-name", reading.othername,
                   "The name of the last slice, into which the smallest rows of more than 12 "
                   "are merged (without it, Other; at most 49 characters)")
        ->type_name("TEXT")
        ->check(nonempty());
    app.add_option_function<std::string>(
           "--delimiter",
           [&reading](const std::string& name) { delimiternamed(name, &reading.delimiter); },
           "The delimiter between fields: , ; | : or tab (without it, found from the file)")
        ->type_name("C")
        ->check(CLI::Validator(
            [](const std::string& name) {
                // A throwaway target: the check only asks whether the name is known, and the
                // callback above stores the delimiter afterwards.
                char delimiter = 0;
                return delimiternamed(name, &delimiter) ? std::string()
                                                        : std::string("must be ") + delimiternames;
            },
            "", "delimiter"));
    app.add_option_function<std::string>(
           "--decimal",
           [&reading](const std::string& name) { decimalnamed(name, &reading.decimal); },
           "The decimal mark of the values, , or . (without it, found from the file)")
        ->type_name("MARK")
        ->check(CLI::IsMember({",", "."}).description(""));
    app.add_option("--encoding", reading.encoding,
                   "The file's encoding, any iconv knows (without it UTF-8, or UTF-16 with a "
                   "byte-order mark)")
        ->type_name("NAME")
        ->check(nonempty());
    app.add_option("--column", reading.column,
                   "The column of the values, by its header or its number from 1 (without it, "
                   "the first column of numbers after the names)")
        ->type_name("HEADER|N")
        ->check(nonempty());
}
