// The file that -o names, written so that it appears whole or not at all:
// the output goes to a temporary file beside it (in the same folder, named
// ".NAME.PID.tmp"), which replaces the file only once everything is written
// and closed. Until then the file keeps what it held before, or stays
// absent; a failed or interrupted run (SIGINT, SIGTERM, SIGHUP) removes the
// temporary file. A symbolic link is followed: the file it leads to is
// replaced, with the permissions it had, and the link stays. A name that is
// no regular file (/dev/stdout, a pipe, a device) is written directly.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace vivezeru5::cli {

// Opens `path` for writing, in binary mode so that a file has the line ends
// of standard output; `exclusive`: fails when the file exists. Every file the
// tool writes is opened here. Null, with errno, when it cannot be.
std::FILE* openOutputFile(const std::string& path, bool exclusive);

class OutputFile {
public:
    // Opens the temporary file for `path`; null, with errno, when it cannot.
    static std::unique_ptr<OutputFile> create(const std::string& path);

    ~OutputFile();  // without commit(): the temporary file removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* stream() const { return stream_; }

    // Closes the stream and puts the file in place; false, with errno, when
    // the close or the rename fails (the temporary file is then removed).
    bool commit();

private:
    OutputFile(std::FILE* stream, std::string path, std::string temporary);
    void discard();

    std::FILE* stream_;
    std::string path_;
    std::string temporary_;  // empty: written directly
};

}  // namespace vivezeru5::cli
