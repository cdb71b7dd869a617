// The options of the commands that write tables (show and batch): which
// writer, and what their rows hold.
#pragma once

#include <optional>
#include <string>

#include "command_line/option_parser.h"
#include "tables/output_writers.h"

namespace vivezeru5::cli {

struct TableOptions {
    const TableWriter* writer = nullptr;  // the writer asked for; none: the command's own output
    std::optional<std::string> noValue;   // the cell that holds no value (--na)
    bool raw = false;                     // a NAME_raw column beside each derived value
    bool parameters = false;              // --parameters: the forecasters' parameters of each sounding
};

// Takes `option` into `options` when it is one of the tables' and returns
// true; `error` is then the usage message when its value is wrong.
bool takeTableOption(const ParsedOption& option, TableOptions& options, std::string& error);

// The usage message when the options ask for what `written`, the writer the
// command writes with (none: no table), cannot do; empty when it can.
std::string tableOptionsError(const TableOptions& options, const TableWriter* written);

}  // namespace vivezeru5::cli
