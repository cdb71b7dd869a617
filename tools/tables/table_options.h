// The options of the commands that write tables (show and batch): which
// writer, and what their rows hold; their spelling and help (which the
// command table lists) and what they mean.
#pragma once

#include <optional>
#include <string>

#include "command_line/option_doc.h"
#include "command_line/option_parser.h"
#include "tables/output_writers.h"

namespace vivezeru5::cli {

// The options, as the help and the manual say them.
inline constexpr OptionDoc kNotANumberOption{
    .syntax = {'\0', "na", true},
    .valueName = "TEXT",
    .help =
        "CSV: write TEXT in every cell that holds no value (where JSON writes null) instead of leaving it "
        "empty"};
inline constexpr OptionDoc kRawOption{
    .syntax = {'\0', "raw", false},
    .help =
        "beside each derived value, NAME_raw: the method's number as the block holds it, also where the value "
        "means nothing"};
inline constexpr OptionDoc kParametersOption{
    .syntax = {'\0', "parameters", false},
    .help =
        "add the forecasters' parameters of each sounding (CAPE of three parcels, lapse rates, precipitable "
        "water, shear, storm motion, helicity, the effective layer, STP and SCP): show prints them under the "
        "derived values; CSV and JSON add a column and a flag column for each"};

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
