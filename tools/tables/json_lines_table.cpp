// JSON Lines: a station object a line, nothing before or after.
#include "tables/output_writers.h"
#include "tables/station_rows.h"

namespace vivezeru5::cli {
namespace {

constexpr OptionDoc kJsonLinesOption{
    .syntax = {'\0', "jsonl", false},
    .help =
        "station rows as JSON Lines: each station object of --json on a line of its own (show: with its "
        "levels)",
    .excludesPrevious = true};

std::string nothing(const RowStyle&) { return {}; }

}  // namespace

extern const TableWriter kJsonLinesTable{.option = &kJsonLinesOption,
                                         .title = "JSON Lines",
                                         .cells = CellSyntax::Json,
                                         .takesNoValueText = false,
                                         .nestsLevels = true,
                                         .start = &nothing,
                                         .beforeFirst = "",
                                         .between = "",
                                         .rowEnd = "}\n",
                                         .end = "",
                                         .document = nullptr};

}  // namespace vivezeru5::cli
