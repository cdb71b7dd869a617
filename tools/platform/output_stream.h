// Where a command writes its output, standard output or the file -o names,
// with every write checked: the first failure is kept with the system's
// reason, later writes are dropped, and finishing says whether all of it
// was written. A file is put in place only when everything was (see
// output_file.h).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace vivezeru5::cli {

class OutputStream {
public:
    // Standard output.
    OutputStream();
    // The file `path`, through a temporary file; check opened().
    explicit OutputStream(const std::string& path);
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    ~OutputStream();

    bool opened() const { return stream_ != nullptr; }
    std::FILE* stream() const { return stream_; }

    void write(std::string_view text);
#if defined(__MINGW_PRINTF_FORMAT)
    __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)))
#elif defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    void
    print(const char* format, ...);

    // Hands what was written so far to the system, so that a destination that
    // refuses it (a full device) is found now, not at the end.
    void flush();

    // Whether a write has failed so far.
    bool failed() const { return error_ != 0; }

    // Flushes the output (a file: closes it and puts it in place) and returns
    // whether every write succeeded; the first time it fails it says so on
    // standard error (vivezeru5: NAME: cannot write: REASON). Nothing is
    // written after it; calling it again gives the same answer.
    bool finish();

    // A file: removed, leaving what the name held before; standard output:
    // nothing. Later writes are dropped.
    void discard();

private:
    void noteFailure();

    std::string name_;  // for messages: the path, or "standard output"
    std::unique_ptr<OutputFile> file_;
    std::FILE* stream_ = nullptr;
    int error_ = 0;  // errno of the first failure
    bool finished_ = false;
};

}  // namespace vivezeru5::cli
