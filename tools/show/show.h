// The show and dump commands: one file, written as show's text report, a
// table (CSV, JSON, JSON Lines) or, for dump, its block float by float.
#pragma once

#include <memory>
#include <string>

#include "command_line/command_run.h"
#include "command_line/shared_options.h"
#include "platform/output_stream.h"
#include "reading/file_reading.h"
#include "tables/station_rows.h"

namespace vivezeru5::cli {

struct ShowRequest {
    std::string path;
    SharedOptions shared;                 // the format, the station chosen
    bool dump = false;                    // the block, not a report or a table
    const TableWriter* writer = nullptr;  // none: the text report
    std::string noValue;                  // the cell that holds no value (--na)
    bool raw = false;                     // a NAME_raw column beside each derived value
    bool parameters = false;              // the forecasters' parameters of each sounding
    ProgressLines progress = ProgressLines::Discarded;
};

// Writes the file of `request` to `out`; the exit status (see exitStatusOf).
int runShow(const ShowRequest& request, OutputStream& out);

// The commands for the command table: show (its options: the tables') and
// dump (only the shared options).
std::unique_ptr<CommandRun> startShow();
std::unique_ptr<CommandRun> startDump();

}  // namespace vivezeru5::cli
