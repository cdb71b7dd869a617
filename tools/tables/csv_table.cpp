// CSV: a header line, then a line a row.
#include "tables/output_writers.h"
#include "tables/station_rows.h"

namespace vivezeru5::cli {
namespace {

constexpr OptionDoc kCsvOption{
    .syntax = {'\0', "csv", false},
    .help =
        "station rows as CSV: values as the block holds them, a flag column beside each derived value, the "
        "file's problems last; a cell that holds no value (a NaN, a missing position or surface value, a derived "
        "value that means nothing) empty, as JSON writes it null"};

}  // namespace

extern const TableWriter kCsvTable{.option = &kCsvOption,
                                   .title = "CSV",
                                   .cells = CellSyntax::Csv,
                                   .takesNoValueText = true,
                                   .nestsLevels = false,
                                   .start = &csvHeader,
                                   .beforeFirst = "",
                                   .between = "",
                                   .rowEnd = "\n",
                                   .end = "",
                                   .document = nullptr};

}  // namespace vivezeru5::cli
