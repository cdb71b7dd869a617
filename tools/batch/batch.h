// `vivezeru5 batch`: many files, or whole directories, turned into one table
// of station rows, read on several threads and written in input order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_run.h"
#include "platform/output_stream.h"
#include "reading/file_formats.h"
#include "reading/file_reading.h"
#include "tables/station_rows.h"

namespace vivezeru5::cli {

struct BatchRequest {
    std::vector<std::string> inputs;      // files and directories, in the order given
    std::optional<FileFormat> format;     // the reader for every file, or recognise each
    const TableWriter* writer = nullptr;  // CSV, JSON or JSON Lines
    bool raw = false;                     // a NAME_raw column beside each derived value
    bool parameters = false;              // the forecasters' parameters of each sounding in every row
    bool levels = false;                  // one row a level of every sounding, not a station
    unsigned jobs = 1;
    std::optional<std::string> outputPath;  // the table's own file, never read as an input
    ProgressLines progress = ProgressLines::Discarded;
    bool quiet = false;                       // no summary line and no progress bar, only the messages
    bool namesSkipped = false;                // a line on standard error for each file skipped, with the reason
    std::optional<std::string> skippedPath;   // the CSV list of the skipped files (file,reason)
    std::optional<std::string> problemsPath;  // the CSV list of failures and problems (file,kind,reason)
    std::vector<std::string> include;         // walked files read only when they match one (none: all)
    std::vector<std::string> exclude;         // walked files that match one are passed over
    bool followLinks = false;                 // walk into directories reached through a symbolic link
    std::optional<std::int64_t> station;      // only the rows of this id, every sounding of it
    std::string noValue;                      // the CSV cell that holds no value (--na)
};

// Reads every file, writes the rows to `out`, one line per problem or failure
// and (unless quiet) a summary line to standard error, and a progress bar
// there when it is a terminal. Finishes `out`; when a write fails it stops reading, and the
// summary says the output was not written. Returns the exit status: 1 when a
// file could not be read or the output not written, else 3 when a file was
// read with problems, else 0.
int runBatch(const BatchRequest& request, OutputStream& out);

// The command for the command table: its options are batch_options.h's.
std::unique_ptr<CommandRun> startBatch();

}  // namespace vivezeru5::cli
