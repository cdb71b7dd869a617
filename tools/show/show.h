// The show and dump commands: one file, written as show's text report, a
// table (CSV, JSON, JSON Lines) or, for dump, its block float by float.
#pragma once

#include <optional>
#include <string>

#include "file_reading.h"
#include "output_stream.h"
#include "shared_options.h"
#include "station_rows.h"

namespace vivezeru5::cli {

struct ShowRequest {
    std::string path;
    SharedOptions shared;            // the format, the station chosen
    bool dump = false;               // the block, not a report or a table
    std::optional<TableKind> table;  // none: the text report
    std::string noValue;             // the CSV cell that holds no value (--na)
    bool raw = false;                // a NAME_raw column beside each derived value
    bool parameters = false;         // the forecasters' parameters of each sounding
    ProgressLines progress = ProgressLines::Discarded;
};

// Writes the file of `request` to `out`; the exit status (see exitStatusOf).
int runShow(const ShowRequest& request, OutputStream& out);

}  // namespace vivezeru5::cli
