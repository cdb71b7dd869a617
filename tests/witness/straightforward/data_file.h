// A data file as the readers read it: opened in text mode, past a UTF-8
// byte-order mark (EF BB BF) when the file starts with one, through the C
// library's formatted input, with the one bound the readers put on it: a run
// of more than 1 MiB of non-blank characters ends the reading. The conversion
// that takes the run's character past 1 MiB fails, and so does every
// conversion after it, as at the end of the input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <utility>

namespace vivezeru5::straightforward {

// The longest run of non-blank characters read: 1 MiB.
inline constexpr long kLongestRun = 1L << 20;

class DataFile {
public:
    // Opens `path` (null when it cannot be opened: check isOpen) and looks
    // for the first run longer than kLongestRun.
    explicit DataFile(const char* path);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    // The file's length in bytes.
    long long size() const { return size_; }

    // One fscanf of `format` into `targets`: the number of conversions, or 0
    // once a conversion has passed the longest run.
    template <typename... Target>
    int scan(const char* format, Target*... targets) {
        if (ended_) {
            return 0;
        }
        const int converted = std::fscanf(file_, format, targets...);
        return passedLongRun() ? 0 : converted;
    }

    // `groupFormat` holds N conversions `oneFormat` apart by blanks ("%f %f
    // %f"): up to N values as one fscanf of it converts them, stopping at the
    // first that does not convert; the values after it are left as they were.
    // A file with a run past the longest is read one conversion at a time,
    // so that the values before the conversion that passes it are kept.
    template <std::size_t N, typename Value>
    int scanValues(const char* groupFormat, const char* oneFormat, Value (&values)[N]) {
        if (longRunAt_ < 0) {
            return scanGroup(groupFormat, values, std::make_index_sequence<N>{});
        }
        for (std::size_t i = 0; i < N; ++i) {
            Value value{};
            if (scan(oneFormat, &value) != 1) {
                return static_cast<int>(i);
            }
            values[i] = value;
        }
        return static_cast<int>(N);
    }

    // Reads on to the end of the current word: a tag or description longer
    // than the room kept for it is held truncated, and the next token starts
    // after it.
    void passOverRestOfWord();

private:
    template <std::size_t N, typename Value, std::size_t... I>
    int scanGroup(const char* format, Value (&values)[N], std::index_sequence<I...>) {
        return std::fscanf(file_, format, &values[I]...);
    }
    // True, for this and every later conversion, once the file position is
    // past the run's character beyond the longest.
    bool passedLongRun();

    std::FILE* file_ = nullptr;
    long long size_ = 0;
    long longRunAt_ = -1;  // offset of the character that makes a run too long, if any
    bool ended_ = false;
};

}  // namespace vivezeru5::straightforward
