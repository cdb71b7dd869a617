#include "input_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "utf8_paths.h"

#if defined(VIVEZERU5_WITH_ZLIB)
#include <zlib.h>
#endif
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vivezeru5::cli {
namespace {

// More than this is refused: an archive's files are megabytes, and a damaged
// or hostile stream must not fill the memory.
constexpr unsigned long long kLargestInput = 2ull << 30;
constexpr const char* kTooLarge = "more than 2 GiB";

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
// its bytes can be read only once, and the companion reads a file more than
// once. A device (/dev/zero) opens anew each time and is read by its path.
bool isStream(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(pathFromUtf8(path), error);
    return !error && (std::filesystem::is_fifo(status) || std::filesystem::is_socket(status));
}

// How reading a whole input ended.
enum class InputEnd { Complete, Failed, TooLarge };

// Appends what `read` gives, chunk by chunk, until it gives nothing (0),
// fails (< 0) or passes the limit.
template <typename Read>
InputEnd appendAll(std::string& bytes, Read read) {
    char chunk[1 << 16];
    for (;;) {
        const long long count = read(chunk, sizeof chunk);
        if (count <= 0) {
            return count == 0 ? InputEnd::Complete : InputEnd::Failed;
        }
        if (bytes.size() + static_cast<unsigned long long>(count) > kLargestInput) {
            return InputEnd::TooLarge;
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

#if defined(VIVEZERU5_WITH_ZLIB)
gzFile openGzipUtf8(const std::string& path) {
#if defined(_WIN32)
    return gzopen_w(pathFromUtf8(path).c_str(), "rb");
#else
    return gzopen(path.c_str(), "rb");
#endif
}

// Reads a gzip stream, or plain bytes as they stand (zlib passes them
// through), from `in`, which it closes.
std::optional<std::string> readThroughZlib(gzFile in, std::string& bytes) {
    if (in == nullptr) {
        return std::string("cannot open: ") + std::strerror(errno != 0 ? errno : ENOMEM);
    }
    const InputEnd end = appendAll(
        bytes, [in](char* chunk, unsigned size) { return static_cast<long long>(gzread(in, chunk, size)); });
    int error = Z_OK;
    const char* message = gzerror(in, &error);
    std::optional<std::string> failure;
    if (end == InputEnd::TooLarge) {
        failure = kTooLarge;
    } else if (end == InputEnd::Failed || (error != Z_OK && error != Z_STREAM_END)) {
        failure = std::string("cannot decompress: ") + message;
    }
    gzclose(in);
    return failure;
}
#endif

#if !defined(VIVEZERU5_WITH_ZLIB)
std::optional<std::string> readPlain(std::FILE* in, std::string& bytes) {
    const InputEnd end = appendAll(bytes, [in](char* chunk, std::size_t size) {
        const std::size_t count = std::fread(chunk, 1, size, in);
        return std::ferror(in) != 0 ? -1LL : static_cast<long long>(count);
    });
    if (end == InputEnd::Failed) {
        return std::string("cannot read: ") + std::strerror(errno);
    }
    return end == InputEnd::TooLarge ? std::optional<std::string>(kTooLarge) : std::nullopt;
}
#endif

std::optional<std::string> readStandardInput(std::string& bytes) {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
#endif
#if defined(VIVEZERU5_WITH_ZLIB)
    return readThroughZlib(gzdopen(dup(fileno(stdin)), "rb"), bytes);
#else
    return readPlain(stdin, bytes);
#endif
}

std::optional<std::string> readFileWhole(const std::string& path, bool compressed, std::string& bytes) {
#if defined(VIVEZERU5_WITH_ZLIB)
    (void)compressed;  // zlib reads plain bytes as they stand
    errno = 0;
    return readThroughZlib(openGzipUtf8(path), bytes);
#else
    if (compressed) {
        return std::string("gzip-compressed, and this build of the tool cannot decompress");
    }
    std::FILE* in = openFileUtf8(path, "rb");
    if (in == nullptr) {
        return std::string("cannot open: ") + std::strerror(errno);
    }
    std::optional<std::string> failure = readPlain(in, bytes);
    std::fclose(in);
    return failure;
#endif
}

}  // namespace

bool canDecompress() {
#if defined(VIVEZERU5_WITH_ZLIB)
    return true;
#else
    return false;
#endif
}

std::optional<std::string> loadInput(const std::string& path, InputBytes& input) {
    if (path == kStandardInput) {
        input.inMemory = true;
        return readStandardInput(input.bytes);
    }
    if (isStream(path)) {  // looked at before anything is read from it
        input.inMemory = true;
        return readFileWhole(path, false, input.bytes);
    }
    if (!startsWithGzipMagic(path)) {
        return std::nullopt;
    }
    input.inMemory = true;
    return readFileWhole(path, true, input.bytes);
}

}  // namespace vivezeru5::cli
