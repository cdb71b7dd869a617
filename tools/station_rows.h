// Stations as rows for machines: CSV, JSON and JSON Lines, each row the cells
// of row_columns.h under the companion library's value names.
//   CSV: every number as the block holds it, the shortest decimal that reads
//        back as the same 32-bit float; a cell that holds no value (a NaN, a
//        missing position or surface value, a derived value that means
//        nothing, no flag, no time) is the caller's text, empty by default.
//   JSON: the same cells, null where CSV holds no value; every row of a table
//        carries every key.
// A row ends in its file's problems, known only once the file is read
// through: a station's row is made in two steps, its cells as the station
// is read (PendingRow), the problems when the file ends (finishedRow).
// Every output is UTF-8 whatever bytes the file's name holds (see validUtf8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "file_reading.h"
#include "row_columns.h"

namespace vivezeru5::cli {

enum class TableFormat { Csv, Json, JsonLines };

// How rows are written.
struct RowStyle {
    TableFormat table = TableFormat::Csv;
    RowColumns columns;
    std::string noValue;      // the CSV cell that holds no value (--na)
    bool withLevels = false;  // JSON: each station object with its levels
};

// `raw` as a CSV field: valid UTF-8, quoted when it holds a comma, a quote or
// a line end.
std::string csvField(std::string_view raw);

// The CSV header line, ending in "\n".
std::string csvHeader(const RowStyle& style);

// A station's row before its file's problems are known.
struct PendingRow {
    std::string cells;   // CSV: the cells before the problems; JSON: the members before them
    std::string levels;  // JSON with levels: the "levels" member's value
};

// The rows of the stations of a reading, in file order.
std::vector<PendingRow> pendingRows(const FileReading& reading, const RowStyle& style);

// A row with its file's problems (problemsText): a CSV line, a JSON object,
// a JSON Lines line.
std::string finishedRow(const PendingRow& row, std::string_view problems, const RowStyle& style);

// Every row of a reading read whole, finished.
std::string finishedRows(const FileReading& reading, const RowStyle& style);

// One file as a JSON document: file, format, time, problems, and the stations
// with their levels.
std::string jsonDocument(const FileReading& reading, const RowStyle& style);

}  // namespace vivezeru5::cli
