// What the tool reads as a stream rather than by its path: standard input
// ("-"), a pipe or a socket, and a gzip-compressed file, decompressed as it
// is read. Each is handed to the companion library chunk by chunk, so that
// its size is bounded by nothing the tool holds. A regular uncompressed file
// is left to be read by its path.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vivezeru5::cli {

// The name standard input is given on the command line.
inline constexpr const char* kStandardInput = "-";

class InputStream {
public:
    InputStream() = default;
    ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // Opens `path` as a stream when it is standard input, a pipe or a socket,
    // or gzip-compressed; otherwise leaves it to be read by its path. Nothing
    // on success; the message when it cannot be opened.
    std::optional<std::string> open(const std::string& path);

    // Whether open made a stream of the path.
    bool isOpen() const { return handle_ != nullptr; }

    // Whether the path can be opened as a stream again (a compressed file;
    // standard input and pipes are read once).
    bool canReopen() const { return reopenable_; }

    // The read function of a ChunkSource (vivezeru5.hpp) for the stream at
    // `self`: bytes read, 0 at the end, -1 when reading or decompressing failed.
    static long long readChunk(void* self, void* buffer, std::size_t capacity);

    // Why reading failed (truncated or corrupt compressed data, a read
    // error), when it did.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    void* handle_ = nullptr;  // a gzFile, or a FILE* when the tool is built without zlib
    bool reopenable_ = false;
    std::optional<std::string> failure_;
};

// Whether the tool was built with gzip support.
bool canDecompress();

}  // namespace vivezeru5::cli
