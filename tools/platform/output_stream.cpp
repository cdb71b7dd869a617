#include "platform/output_stream.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "command_line/messages.h"

namespace vivezeru5::cli {

OutputStream::OutputStream() : name_("standard output"), stream_(stdout) {}

OutputStream::OutputStream(const std::string& path) : name_(path), file_(OutputFile::create(path)) {
    if (file_ != nullptr) {
        stream_ = file_->stream();
    } else {
        noteFailure();
    }
}

OutputStream::~OutputStream() = default;

void OutputStream::noteFailure() {
    if (error_ == 0) {
        error_ = errno != 0 ? errno : EIO;
    }
}

void OutputStream::write(std::string_view text) {
    if (stream_ == nullptr || error_ != 0 || finished_ || text.empty()) {
        return;
    }
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
        noteFailure();
    }
}

void OutputStream::flush() {
    if (stream_ != nullptr && error_ == 0 && !finished_ && std::fflush(stream_) != 0) {
        noteFailure();
    }
}

void OutputStream::print(const char* format, ...) {
    if (stream_ == nullptr || error_ != 0 || finished_) {
        return;
    }
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(stream_, format, arguments);
    va_end(arguments);
    if (written < 0) {
        noteFailure();
    }
}

void OutputStream::discard() {
    if (file_ != nullptr) {
        file_.reset();
        stream_ = nullptr;
    }
}

bool OutputStream::finish() {
    if (!finished_) {
        finished_ = true;
        if (error_ == 0 && stream_ != nullptr && std::fflush(stream_) != 0) {
            noteFailure();
        }
        if (file_ != nullptr) {
            if (error_ == 0 && !file_->commit()) {
                noteFailure();
            }
            file_.reset();  // without a commit the temporary file goes
        }
        stream_ = nullptr;
        if (error_ != 0) {
            reportAbout(name_, std::string("cannot write: ") + std::strerror(error_));
        }
    }
    return error_ == 0;
}

}  // namespace vivezeru5::cli
