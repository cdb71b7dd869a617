// Where a reader call takes its bytes from, and the input opened from it for
// the length of the call: a file named by a path, or bytes already in memory.
//
// A path comes in one of three encodings. The exported readers pass the
// host's path as it stands, to the C library's fopen (on Windows, the system
// code page). The companion library takes UTF-8 on every platform, and UTF-16
// for hosts whose strings are UTF-16; on Windows both open with _wfopen, so a
// name outside the code page opens too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace vivezeru5 {

struct DataSource {
    enum class Kind { HostPath, Utf8Path, Utf16Path, Memory };
    Kind kind = Kind::HostPath;
    const char* path = nullptr;            // HostPath, Utf8Path: NUL-terminated
    const char16_t* widePath = nullptr;    // Utf16Path: NUL-terminated
    const unsigned char* bytes = nullptr;  // Memory
    std::size_t size = 0;                  // Memory: the number of bytes

    static DataSource hostPath(const char* path) { return {Kind::HostPath, path, nullptr, nullptr, 0}; }
    static DataSource utf8Path(const char* path) { return {Kind::Utf8Path, path, nullptr, nullptr, 0}; }
    static DataSource utf16Path(const char16_t* path) { return {Kind::Utf16Path, nullptr, path, nullptr, 0}; }
    static DataSource memory(const void* bytes, std::size_t size) {
        return {Kind::Memory, nullptr, nullptr, static_cast<const unsigned char*>(bytes), size};
    }
};

// The open input of one reader call: closed exactly once, on every path.
// Bytes in memory are always open (a null pointer with a size of 0 is an
// empty input); a null path opens nothing.
class DataInput {
public:
    enum class Mode { Text, Binary };

    // Opens `source`; errno tells why a path did not open.
    explicit DataInput(const DataSource& source, Mode mode = Mode::Text);
    ~DataInput() { close(); }
    DataInput(const DataInput&) = delete;
    DataInput& operator=(const DataInput&) = delete;

    bool isOpen() const { return file_ != nullptr || bytes_ != nullptr; }
    std::FILE* file() const { return file_; }                // null for bytes in memory
    const unsigned char* bytes() const { return bytes_; }  // null for a file
    std::size_t size() const { return size_; }

    // The input's size in bytes when it is known before reading: bytes in
    // memory, or a regular file (a pipe or a device has none).
    std::optional<std::int64_t> knownSize() const { return knownSize_; }

    // The next byte, or EOF.
    int nextByte() {
        if (file_ != nullptr) {
            return std::fgetc(file_);
        }
        return offset_ < size_ ? bytes_[offset_++] : EOF;
    }

    // True when reading the file failed (a directory opens but cannot be read).
    bool failed() const { return file_ != nullptr && std::ferror(file_) != 0; }

    void close() {
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
        bytes_ = nullptr;
    }

private:
    std::FILE* file_ = nullptr;
    const unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t offset_ = 0;
    std::optional<std::int64_t> knownSize_;
};

// Message of the sounding readers for a path that cannot be opened, to
// `messages` (nowhere when null).
inline void reportUnopenableSoundingFile(std::FILE* messages) {
    if (messages != nullptr) {
        std::fputs("Cannot open map data file.\n", messages);
    }
}

}  // namespace vivezeru5
