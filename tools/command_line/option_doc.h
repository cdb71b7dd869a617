// An option as the command table says it: its spelling, and what the help
// and the manual page write of it.
#pragma once

#include <string_view>

#include "command_line/option_parser.h"

namespace vivezeru5::cli {

struct OptionDoc {
    OptionSyntax syntax;
    std::string_view valueName = {};  // the value as the synopsis names it; empty for a flag
    std::string_view help = {};       // one paragraph
    bool excludesPrevious = false;    // written with the option before it as [--a|--b]
    bool listsFormats = false;        // the help goes on with the formats, one a line
    bool hidden = false;              // for the build, left out of help and manual
    bool tableWriters = false;        // stands for the options of the output writers, in their table's order
};

}  // namespace vivezeru5::cli
