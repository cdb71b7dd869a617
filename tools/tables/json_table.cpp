// JSON: the rows of many files as one array of station objects; one file
// shown as one document, its stations with their levels.
#include "tables/output_writers.h"
#include "tables/station_rows.h"

namespace vivezeru5::cli {
namespace {

constexpr OptionDoc kJsonOption{
    .syntax = {'\0', "json", false},
    .help = "station rows as JSON: the cells of --csv, each row with every key, null where no value",
    .excludesPrevious = true};

std::string openingBracket(const RowStyle&) { return "["; }

}  // namespace

extern const TableWriter kJsonTable{.option = &kJsonOption,
                                    .title = "JSON",
                                    .cells = CellSyntax::Json,
                                    .takesNoValueText = false,
                                    .nestsLevels = true,
                                    .start = &openingBracket,
                                    .beforeFirst = "\n",
                                    .between = ",\n",
                                    .rowEnd = "}",
                                    .end = "\n]\n",
                                    .document = &jsonDocument};

}  // namespace vivezeru5::cli
