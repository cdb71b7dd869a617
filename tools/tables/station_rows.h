// Stations as rows for machines: CSV, JSON and JSON Lines, each row the cells
// of row_columns.h under the companion library's value names.
//   CSV: every number as the block holds it, the shortest decimal that reads
//        back as the same 32-bit float; a cell that holds no value (a NaN, a
//        missing position or surface value, a derived value that means
//        nothing, no flag, no time) is the caller's text, empty by default.
//   JSON: the same cells, null where CSV holds no value; every row of a table
//        carries every key.
// A row ends in its file's problems, known only once the file is read
// through: a file read station by station keeps what each row needs
// (PendingRows) and writes the rows when the file ends.
// Every output is UTF-8 whatever bytes the file's name holds (see validUtf8).
// A row is written straight into its table's text: the text of the columns
// that are the same for every row of a file (path, format, time, problems) is
// made once a file, numbers are written as std::to_chars writes them (see
// shortestChars), and no cell builds a string of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/file_reading.h"
#include "tables/output_writers.h"
#include "tables/row_columns.h"

namespace vivezeru5::cli {

// How rows are written.
struct RowStyle {
    const TableWriter* writer = nullptr;  // CSV, JSON or JSON Lines (output_writers.h)
    RowColumns columns;
    std::string noValue;      // the CSV cell that holds no value (--na)
    bool withLevels = false;  // JSON: each station object with its levels
};

// `raw` as a CSV field: valid UTF-8, quoted when it holds a comma, a quote or
// a line end.
std::string csvField(std::string_view raw);

// The CSV header line, ending in "\n".
std::string csvHeader(const RowStyle& style);

// The stations of a file read station by station, kept until the file is
// read through: of each, the values its row needs (no levels unless the rows
// carry them), a few hundred bytes, not its row's text.
class PendingRows {
public:
    explicit PendingRows(RowStyle style) : style_(std::move(style)) {}

    // Every station of `station`, a reading of one station (StationHandler).
    void add(const FileContents& station);
    std::size_t size() const { return held_.size(); }
    const RowStyle& style() const { return style_; }

    // Hands `rows` the rows in the order added, each ending in `problems`
    // (problemsText of the file), a few tens of kilobytes of whole rows at a
    // time: CSV lines, JSON Lines lines, or JSON objects with ",\n" between
    // two of one call (none before the first or after the last).
    void finish(std::string_view problems, const std::function<void(std::string rows)>& rows) const;

private:
    struct Held {
        bool surface = false;
        SoundingStationView sounding{};  // its pointers set when the row is written
        std::size_t position = 0;
        std::optional<std::int64_t> fileId;
        std::vector<float> values;  // a sounding's derived values, or a surface report's values
        std::vector<float> levels;  // when the rows carry them, or are the levels' rows
        bool analysed = false;
        StationFlags flags{};
        std::size_t parameters = 0;  // its place in parameters_, when the rows carry them
    };
    RowStyle style_;
    FileContents file_;  // the path, format and time of the file
    std::vector<Held> held_;
    std::vector<StationParameters> parameters_;  // kept apart: most tables carry none
    ParameterCalculation calculation_;           // kept from station to station
};

// Every row of a reading read whole, finished.
std::string finishedRows(const FileContents& reading, const RowStyle& style);

// One file as a JSON document: file, format, time, problems, and the stations
// with their levels.
std::string jsonDocument(const FileContents& reading, const RowStyle& style);

}  // namespace vivezeru5::cli
