// How every file the programs and the tools write is made: whole or not at all. The bytes
// go to a temporary file in the folder the file goes into, renamed to its name once
// complete, so a failed write leaves no broken file and an earlier file of that name as it
// was. Through a symbolic link the file it names is the one replaced; the link stays. A
// device or a FIFO (a reader waiting on a pipe) already at the path, or a link to one, is
// written directly: there is no file to replace. A file that must never replace another
// (the desktop's screenshot) takes a free name instead.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class OutputFile {
  public:
    // What becomes of a file already at the path.
    enum class Existing {
        replaced,  // as above
        kept,      // left alone: the file takes the first free name of path, then path
                   // with -2, -3, ... up to -1000 before its extension; never written through
    };

    OutputFile() = default;
    ~OutputFile();  // a file not put in place is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens path for writing: the descriptor, which the caller writes and closes, or -1
    // with the system's reason (a folder, a name too long, a folder that takes no file).
    int open(const std::string& path, std::string* reason, Existing existing = Existing::replaced);
    // Once the caller has closed the descriptor of a complete file: puts it in place.
    // False with the system's reason, the file removed.
    bool place(std::string* reason);
    // Gives the file up: nothing of it stays (what went into a device has gone).
    void discard();
    // Where the file goes or went: the path, the file a link names, or the free name taken.
    const std::string& placed() const { return target_; }

  private:
    std::string temporary_;  // empty when the path is written directly
    std::string target_;
    Existing existing_ = Existing::replaced;
};

// What puts a file's bytes into the open stream: false, with its reason, when it cannot.
using StreamWriter = std::function<bool(std::FILE* file, std::string* reason)>;

// Makes the file at path with write, as an OutputFile. False with one reason: the
// system's when a write or the close fails (a full disk shows at either), else write's
// own; nothing of the file stays. placed, when given, gets where the file went.
bool writefile(const std::string& path, const StreamWriter& write, std::string* reason,
               OutputFile::Existing existing = OutputFile::Existing::replaced,
               std::string* placed = nullptr);
// The file at path holding bytes.
bool writefile(const std::string& path, std::string_view bytes, std::string* reason);
