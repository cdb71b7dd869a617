#include "companion/format_mismatch.h"

#include <cstdint>
#include <string>

#include "readers/token_scanner.h"

namespace vivezeru5 {
namespace {

// The type-5 readers' tag limit (readers/type5_reader.cpp).
constexpr std::size_t kType5TagLimit = 11;

// The conversions of a reader, one at a time, each noting where it started:
// the first that fails is the mismatch.
class Conversions {
public:
    explicit Conversions(TokenScanner& scanner) : scanner_(scanner) {}

    bool integer(std::int32_t& value, const char* expected) {
        start();
        return scanner_.readInt(value) || failed(expected);
    }
    bool number(const char* expected) {
        start();
        float value = 0;
        return scanner_.readFloat(value) || failed(expected);
    }
    bool word(std::string& word, const char* expected) {
        start();
        std::size_t length = 0;
        return scanner_.readWord(word, 0, length) || failed(expected);
    }
    bool shortWord(std::string& word, std::size_t limit, const char* expected) {
        start();
        return scanner_.readShortWord(word, limit) || failed(expected);
    }

    long started() const { return started_; }
    std::optional<FormatMismatch> mismatch;
    bool station = false;  // the conversions now read the first station

private:
    void start() { started_ = scanner_.position(); }
    bool failed(const char* expected) {
        FormatMismatch found;
        found.offset = started_;
        found.expected = expected;
        found.longToken = scanner_.endedOnLongToken();
        found.station = station;
        mismatch = found;
        return false;
    }

    TokenScanner& scanner_;
    long started_ = 0;
};

bool readDate(Conversions& read) {
    std::int32_t value = 0;
    return read.integer(value, "the year (an integer)") && read.integer(value, "the month (an integer)") &&
           read.integer(value, "the day (an integer)") && read.integer(value, "the hour (an integer)");
}

// readVelmorData5 and readVelmor5Only: tag, data type 5, description; the
// date line; the first station's header.
void type5Mismatch(Conversions& read) {
    std::string tag;
    std::string description;
    std::int32_t dataType = 0;
    if (!read.shortWord(tag, kType5TagLimit, "the file tag (\"diamond\" or \"March\")")) {
        return;
    }
    const long tagAt = read.started();
    if (!read.integer(dataType, "the data type (an integer)")) {
        return;
    }
    const long dataTypeAt = read.started();
    if (!read.word(description, "a description after the data type")) {
        return;
    }
    if (dataType != 5) {
        read.mismatch = FormatMismatch{FormatMismatch::Kind::DataType, dataTypeAt, nullptr, dataType, false, false};
        return;
    }
    if (tag != "diamond" && tag != "March") {
        read.mismatch = FormatMismatch{FormatMismatch::Kind::Tag, tagAt, nullptr, 0, false, false};
        return;
    }
    std::int32_t stations = 0;
    if (!readDate(read) || !read.integer(stations, "the station count (an integer)") || stations < 1) {
        return;  // a count below 1 is said by the reading's problems
    }
    read.station = true;
    std::int32_t value = 0;
    (void)(read.integer(value, "the first station's id (an integer)") &&
           read.number("the first station's longitude (a number)") &&
           read.number("the first station's latitude (a number)") &&
           read.number("the first station's elevation (a number)") &&
           read.integer(value, "the first station's value count (an integer)"));
}

// readRozeduData: the first station line.
void characteristicLevelMismatch(Conversions& read) {
    read.station = true;
    std::int32_t value = 0;
    (void)(read.integer(value, "a station line's first number (an integer)") &&
           read.integer(value, "a station line's station id (an integer)") &&
           read.number("a station line's latitude (a number)") &&
           read.number("a station line's longitude (a number)") &&
           read.integer(value, "a station line's level count (an integer)"));
}

// ReadVelmorData1: tag, data type, description, the date and the station
// count, then the first report's 24 values.
void surfaceMismatch(Conversions& read) {
    static const char* const kValues[] = {
        "value 1 of the first report (a number)",  "value 2 of the first report (a number)",
        "value 3 of the first report (a number)",  "value 4 of the first report (a number)",
        "value 5 of the first report (a number)",  "value 6 of the first report (a number)",
        "value 7 of the first report (a number)",  "value 8 of the first report (a number)",
        "value 9 of the first report (a number)",  "value 10 of the first report (a number)",
        "value 11 of the first report (a number)", "value 12 of the first report (a number)",
        "value 13 of the first report (a number)", "value 14 of the first report (a number)",
        "value 15 of the first report (a number)", "value 16 of the first report (a number)",
        "value 17 of the first report (a number)", "value 18 of the first report (a number)",
        "value 19 of the first report (a number)", "value 20 of the first report (a number)",
        "value 21 of the first report (a number)", "value 22 of the first report (a number)",
        "value 23 of the first report (a number)", "value 24 of the first report (a number)"};
    std::string word;
    std::int32_t value = 0;
    std::int32_t stations = 0;
    if (!read.word(word, "the file tag") || !read.integer(value, "the data type (an integer)") ||
        !read.word(word, "a description after the data type") || !readDate(read) ||
        !read.integer(stations, "the station count (an integer)") || stations < 1) {
        return;  // a negative count is said by the reading's problems; 0 stations is a file of none
    }
    read.station = true;
    for (const char* expected : kValues) {
        if (!read.number(expected)) {
            return;
        }
    }
}

std::string subjectOf(FileFormat format) {
    switch (format) {
        case FileFormat::Type5:
        case FileFormat::Type5Plain:
            return "a type-5 file";
        case FileFormat::Rozedu:
            return "a characteristic-level file";
        case FileFormat::Surface:
            return "a type-1 surface file";
    }
    return "a file of that format";
}

}  // namespace

std::optional<FormatMismatch> findFormatMismatch(const DataSource& source, FileFormat format) {
    DataInput file(source);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    TokenScanner scanner(file);
    if (!scanner.isReady()) {
        return std::nullopt;
    }
    Conversions read(scanner);
    switch (format) {
        case FileFormat::Type5:
        case FileFormat::Type5Plain:
            type5Mismatch(read);
            break;
        case FileFormat::Rozedu:
            characteristicLevelMismatch(read);
            break;
        case FileFormat::Surface:
            surfaceMismatch(read);
            break;
    }
    if (file.failed()) {
        return std::nullopt;
    }
    return read.mismatch;
}

std::string formatMismatchSentence(FileFormat format, const FormatMismatch& mismatch,
                                   const std::optional<UnreadTextFound>& at) {
    const bool headerTaken = mismatch.station && format != FileFormat::Rozedu;
    std::string sentence = headerTaken ? std::string("no station read: ") : "not " + subjectOf(format) + ": ";
    const std::string line = at ? "line " + std::to_string(at->line) : std::string();
    switch (mismatch.kind) {
        case FormatMismatch::Kind::DataType:
            return sentence + line + " gives data type " + std::to_string(mismatch.value) + ", not 5";
        case FormatMismatch::Kind::Tag:
            return sentence + line + ": the file tag " + (at ? at->word : "\"\"") +
                   " is neither \"diamond\" nor \"March\"";
        case FormatMismatch::Kind::NotConverted:
            break;
    }
    if (!at) {
        return sentence + "the input ends where " + mismatch.expected + " should be";
    }
    const std::string found = mismatch.longToken ? "a word longer than 1 MiB" : at->word;
    return sentence + line + ": " + found + " where " + mismatch.expected + " should be";
}

}  // namespace vivezeru5
