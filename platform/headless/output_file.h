// How the runner makes each file it writes, a shot, a frame or the GIF: whole or not at
// all. The bytes go to a temporary file in the folder the file goes into, renamed to its
// name once complete, so a failed write leaves no broken file and an earlier file of that
// name as it was. Through a symbolic link the file it names is the one replaced; the link
// stays. A device or a FIFO (a reader waiting on a pipe) already at the path, or a link to
// one, is written directly: there is no file to replace.
#pragma once

#include <string>

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();  // a file not put in place is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens path for writing: the descriptor, which the caller writes and closes, or -1
    // with the system's reason (a folder, a name too long, a folder that takes no file).
    int open(const std::string& path, std::string* reason);
    // Once the caller has closed the descriptor of a complete file: puts it in place.
    // False with the system's reason, the file removed.
    bool place(std::string* reason);
    // Gives the file up: nothing of it stays (what went into a device has gone).
    void discard();

  private:
    std::string temporary_;  // empty when the path is written directly
    std::string target_;
};
