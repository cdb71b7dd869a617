// The options several commands of the tool understand alike: what their
// values mean (their spelling is in the command table).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "command_line/command_table.h"
#include "command_line/option_parser.h"
#include "reading/file_formats.h"
#include "reading/file_reading.h"
#include "reading/station_choice.h"

namespace vivezeru5::cli {

struct SharedOptions {
    std::optional<FileFormat> format;  // none: recognise the file
    StationChoice choice;
    std::optional<std::string> output;
    bool help = false;
    bool verbose = false;  // the analysing readers' progress lines on standard error
    bool quiet = false;    // batch: no summary line, no progress bar

    ProgressLines progress() const { return verbose ? ProgressLines::ToStandardError : ProgressLines::Discarded; }
};

// Takes `option` into `shared` when it is one of the shared options and
// returns true; `error` is then the usage message when its value is wrong.
bool takeSharedOption(const ParsedOption& option, SharedOptions& shared, std::string& error);

// The usage message when `command` is given `count` operands it cannot take;
// empty when it can.
std::string operandCountError(const CommandDoc& command, std::size_t count);

}  // namespace vivezeru5::cli
