// The forecasters' parameters of a sounding station (`--parameters`) as the
// companion library computes and names them: CSV cells with a flag column
// each, JSON members, and the section of show's text report. A value that
// means nothing (NaN) is an empty cell or null; its flag says why.
#pragma once

#include <string>
#include <string_view>

#include "blocks.h"
#include "output_stream.h"

namespace vivezeru5::cli {

// ",KEY,KEY_flag" for every parameter, in the companion's order.
std::string parameterCsvHeader();

// The cells of a station's parameters after a comma each; for no station
// (a surface report's row) empty cells.
std::string parameterCsvCells(const SoundingStationView* station, std::string_view notANumber);

// ", "KEY": value, "KEY_flag": flag" for every parameter.
std::string parameterJsonMembers(const SoundingStationView& station);

// The parameters section of a station in show's text report.
void printParameters(OutputStream& out, const SoundingStationView& station);

}  // namespace vivezeru5::cli
