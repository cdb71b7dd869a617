#include "platform/input_bytes.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"
#include "platform/utf8_paths.h"

#if defined(VIVEZERU5_WITH_ZLIB)
#  include <zlib.h>
#endif

namespace vivezeru5::cli {
namespace {

bool startsWithGzipMagic(const std::string& path) {
    std::FILE* file = openFileUtf8(path, "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char magic[2] = {0, 0};
    const bool gzip = std::fread(magic, 1, 2, file) == 2 && magic[0] == 0x1f && magic[1] == 0x8b;
    std::fclose(file);
    return gzip;
}

// A pipe or a socket, such as /dev/stdin when the tool's input is piped:
// its bytes can be read only once. A device (/dev/zero) opens anew each time
// and is read by its path.
bool isPipeOrSocket(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(pathFromUtf8(path), error);
    return !error && (std::filesystem::is_fifo(status) || std::filesystem::is_socket(status));
}

std::string cannotOpen() { return std::string("cannot open: ") + std::strerror(errno != 0 ? errno : ENOMEM); }

#if defined(VIVEZERU5_WITH_ZLIB)
// zlib reads gzip streams, and plain bytes as they stand: the one way in
// for standard input, pipes and compressed files.
void* openStandardInput() { return gzdopen(standardInputDescriptor(), "rb"); }
void* openPath(const std::string& path) { return openThroughZlib(path); }
void closeHandle(void* handle) { gzclose(static_cast<gzFile>(handle)); }

// Bytes read, 0 at the end, or -1 with the reason in `failure`.
long long readHandle(void* handle, void* buffer, std::size_t capacity, std::optional<std::string>& failure) {
    const auto in = static_cast<gzFile>(handle);
    const int count = gzread(in, buffer, static_cast<unsigned>(capacity < INT_MAX ? capacity : INT_MAX));
    int error = Z_OK;
    const char* message = gzerror(in, &error);
    if (count < 0 || (count == 0 && error != Z_OK && error != Z_STREAM_END)) {
        // zlib names the stream before its reason ("file.gz: unexpected end
        // of file"); the file is named where the sentence is shown.
        std::string reason = message != nullptr ? message : "";
        if (const std::size_t named = reason.rfind(": "); named != std::string::npos) {
            reason.erase(0, named + 2);
        }
        failure = std::string("cannot decompress: ") + reason;
        return -1;
    }
    return count;
}
#else
void* openStandardInput() {
    readStandardInputAsBytes();
    return stdin;
}
void* openPath(const std::string& path) { return openFileUtf8(path, "rb"); }
void closeHandle(void* handle) {
    if (handle != stdin) {
        std::fclose(static_cast<std::FILE*>(handle));
    }
}

long long readHandle(void* handle, void* buffer, std::size_t capacity, std::optional<std::string>& failure) {
    const auto in = static_cast<std::FILE*>(handle);
    const std::size_t count = std::fread(buffer, 1, capacity, in);
    if (count == 0 && std::ferror(in) != 0) {
        failure = std::string("cannot read: ") + std::strerror(errno);
        return -1;
    }
    return static_cast<long long>(count);
}
#endif

}  // namespace

InputStream::~InputStream() {
    if (handle_ != nullptr) {
        closeHandle(handle_);
    }
}

std::optional<std::string> InputStream::open(const std::string& path) {
    errno = 0;
    if (path == kStandardInput) {
        handle_ = openStandardInput();
        return handle_ != nullptr ? std::nullopt : std::optional<std::string>(cannotOpen());
    }
    const bool pipe = isPipeOrSocket(path);  // looked at before anything is read from it
    if (!pipe && !startsWithGzipMagic(path)) {
        return std::nullopt;
    }
#if !defined(VIVEZERU5_WITH_ZLIB)
    if (!pipe) {
        return std::string("gzip-compressed, and this build of the tool cannot decompress");
    }
#endif
    reopenable_ = !pipe;
    handle_ = openPath(path);
    return handle_ != nullptr ? std::nullopt : std::optional<std::string>(cannotOpen());
}

long long InputStream::readChunk(void* self, void* buffer, std::size_t capacity) {
    auto& stream = *static_cast<InputStream*>(self);
    if (stream.handle_ == nullptr) {
        return 0;
    }
    return readHandle(stream.handle_, buffer, capacity, stream.failure_);
}

bool canDecompress() {
#if defined(VIVEZERU5_WITH_ZLIB)
    return true;
#else
    return false;
#endif
}

}  // namespace vivezeru5::cli
