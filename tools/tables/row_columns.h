// The columns of a station row and the cell each holds, said once for CSV,
// JSON and JSON Lines: every output writes the same cells under the same
// keys, and a cell that holds no value is null in each (an empty cell, or
// the --na text, in CSV; null in JSON). The keys are the companion library's
// value names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/file_reading.h"
#include "tables/parameter_columns.h"

namespace vivezeru5::cli {

// Which groups of columns a table carries.
struct RowColumns {
    bool derived = false;     // the derived values and their flags
    bool surface = false;     // a surface report's values after its position
    bool raw = false;         // beside each derived value, the method's number as the block holds it (NAME_raw)
    bool parameters = false;  // the forecasters' parameters and their flags (--parameters)
    bool levels = false;      // instead of the above, one row a level: file, sounding, station, level, its values
};

// The columns of a file's format (`raw` not asked); every group, for a table
// of files of every format.
RowColumns columnsOf(FileFormat format);
RowColumns everyColumn();

// What a column holds, and for a group the value's index in it.
struct Column {
    enum class Kind {
        File,
        Format,
        Time,
        StationId,
        Sounding,
        Longitude,
        Latitude,
        Elevation,
        LevelCount,
        Derived,        // the value when it means something
        DerivedRaw,     // the method's number, whatever its flag
        DerivedFlag,    // the flag's name
        Surface,        // a surface value, numbered from 1 as in the file
        Parameter,      // a forecasters' parameter when computed
        ParameterFlag,  // its outcome's flag
        Problems,       // the file's problems and its failure, "; "-joined ("" when none)
        Level,          // a level's place in its sounding, 0 the surface
        LevelValue,     // a value of the level, a missing height (the levels' mark 9999) none
    };
    std::string key;
    Kind kind;
    int index = 0;
};

// The columns of a row in order; the file's problems last (a level row has none).
std::vector<Column> rowColumns(RowColumns columns);

// Whether a column holds the same text in every row of a file (its path,
// format, time and problems): written once a file, not once a row.
bool isFileColumn(Column::Kind kind);

// The text of a file column for `reading`, whose problems are `problems`;
// none for a time the file does not give.
std::optional<std::string> fileColumnText(Column::Kind kind, const FileContents& reading, std::string_view problems);

// One cell of a station's column, which its writer turns into text without
// building a string: no value, a number as the block holds it (its shortest
// decimal), a parameter (a double's shortest decimal), a whole number (an id,
// a count), an id that is no whole number (identifierText), or a word that
// needs neither quoting nor escaping (a flag's name).
struct Cell {
    enum class Kind {
        Null,
        Number,
        Decimal,
        Integer,
        Identifier,
        Word,
    };
    Kind kind = Kind::Null;
    float number = 0.0f;       // Number, Identifier
    double decimal = 0.0;      // Decimal
    std::int64_t integer = 0;  // Integer
    std::string_view word;     // Word: text the library gives, valid for the program's life
};

// One station of a reading, sounding or surface report, as its row sees it.
struct StationOfRow {
    const FileContents* reading = nullptr;
    const SoundingStationView* sounding = nullptr;  // or
    const SurfaceStationView* surface = nullptr;
    const StationFlags* flags = nullptr;            // an analysed station's
    const StationParameters* parameters = nullptr;  // a sounding's, when the rows carry them
    std::size_t level = 0;                          // a level row's level
};

// The cell of `column`, no file column, for `station`.
Cell cellOf(const Column& column, const StationOfRow& station);

// The problems of a file, and why its reading ended when it failed part-way,
// as the Problems column writes them.
std::string problemsText(const FileContents& reading);

// The separator of the problems in the Problems column.
inline constexpr std::string_view kProblemSeparator = "; ";

}  // namespace vivezeru5::cli
