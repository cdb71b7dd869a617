// A caller's stream as the companion reads it. The stream is read once:
// recognition reads its head, which is kept and given to the reader again,
// and a window of the latest bytes the reader took tells, once the reading
// stops, the line and the first word of the text it left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "companion/reading_problems.h"
#include "readers/data_source.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {

class StreamInput {
public:
    // `read` returns how many bytes it put in the buffer, 0 at the end of the
    // stream, or a negative number when reading failed.
    // `size` is the stream's size in bytes when it is known (a file), or -1.
    StreamInput(vivezeru5_chunk_reader read, void* context, std::int64_t size = -1)
        : read_(read), context_(context), size_(size) {}

    // The stream for recognition: its head, kept, and no more than kHeadLimit bytes.
    DataSource head() { return DataSource::stream(&StreamInput::readHead, this, size_); }
    // The stream for the reader: the head again, then the rest.
    DataSource whole() { return DataSource::stream(&StreamInput::readWhole, this, size_); }
    // What recognition has read of the head so far.
    std::string_view headRead() const { return head_; }

    // The text left unread from byte `offset` of the stream on, when the
    // window still holds that byte.
    std::optional<UnreadTextFound> unreadTextAt(long offset);

    // What the stream gave the reader from its first byte on, while the
    // window still holds that byte.
    std::optional<std::string_view> readFromStart() const {
        return windowStart_ == 0 ? std::optional<std::string_view>(window_) : std::nullopt;
    }

    // Whether a read failed, and the errno it left.
    bool failed() const { return failed_; }
    int error() const { return error_; }
    // The bytes the caller's function gave.
    std::int64_t bytesTaken() const { return taken_; }

    // Recognition reads no further than this into a stream (8 MiB).
    static constexpr std::size_t kHeadLimit = std::size_t{8} << 20;

private:
    static std::int64_t readHead(void* self, unsigned char* buffer, std::size_t capacity);
    static std::int64_t readWhole(void* self, unsigned char* buffer, std::size_t capacity);
    std::size_t fromCaller(unsigned char* buffer, std::size_t capacity);
    void keepInWindow(const unsigned char* bytes, std::size_t count);

    vivezeru5_chunk_reader read_;
    void* context_;
    std::int64_t size_;
    bool failed_ = false;
    int error_ = 0;
    bool atEnd_ = false;
    std::int64_t taken_ = 0;
    std::string head_;                    // what recognition read
    std::size_t headGiven_ = 0;           // of it, given to the reader again
    std::string window_;                  // the latest bytes the reader took
    std::int64_t windowStart_ = 0;        // the stream offset of its first byte
    std::int64_t linesBeforeWindow_ = 0;  // line ends before it
};

}  // namespace vivezeru5
