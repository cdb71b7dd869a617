// Stations as rows for machines: CSV and JSON.
//
// A row holds the file, its format, the observation time, the station id,
// position, elevation and level count, then either the derived values, each
// followed by its quality flag, or the surface values after the position;
// every column named as the companion library names the value.
//   CSV: every value as the block holds it, the shortest decimal that reads
//        back as the same 32-bit float; a NaN, and the missing value -9999 of
//        a position or surface value (null in JSON), as the caller's text
//        (empty by default); a flag column per derived value, empty when the
//        value is unflagged.
// Both are UTF-8 whatever bytes the file's name holds (see validUtf8).
//   JSON: the missing value -9999 and NaN are null; a flagged derived value is
//        null, with its raw value in NAME_raw and its flag in NAME_flag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "file_reading.h"

namespace vivezeru5::cli {

// Which groups of columns a table carries.
struct RowColumns {
    bool derived = false;  // the derived values and their flags
    bool surface = false;  // a surface report's values after its position
    bool parameters = false;  // --parameters: the forecasters' parameters and their flags (parameter_columns.h)
};

RowColumns columnsOf(FileFormat format);
RowColumns everyColumn();

// `raw` as a CSV field: valid UTF-8, quoted when it holds a comma, a quote or
// a line end.
std::string csvField(std::string_view raw);

// The CSV header line and the rows of one file, each line ending in "\n".
std::string csvHeader(RowColumns columns);
// `notANumber` is the text of the cell written for a NaN (quoted when a
// CSV field must be).
std::string csvRows(const FileReading& reading, RowColumns columns, std::string_view notANumber);

// The stations of one file as JSON objects, one per station, without levels.
std::vector<std::string> jsonRows(const FileReading& reading, bool withParameters = false);

// The stations of one file as JSON Lines: each object of jsonRows (with its
// levels when asked, as jsonDocument gives them) on a line of its own.
std::string jsonLines(const FileReading& reading, bool withLevels, bool withParameters = false);

// One file as a JSON document: file, format, time, problems, and the stations
// with their levels.
std::string jsonDocument(const FileReading& reading, bool withParameters = false);

}  // namespace vivezeru5::cli
