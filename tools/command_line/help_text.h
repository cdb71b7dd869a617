// The help the tool prints, written from the command table: the usage lines,
// the tool's --help and each command's own.
#pragma once

#include <string>

#include "command_line/command_table.h"

namespace vivezeru5::cli {

// "usage: vivezeru5 show [...] FILE\n": the command's synopsis, or with no
// command every synopsis and the tool's own line.
std::string usageText(const CommandDoc* command);

// The help of the tool (no command) or of one command.
std::string helpText(const CommandDoc* command);

}  // namespace vivezeru5::cli
