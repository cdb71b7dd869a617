// What the tool says on standard error, for every command alike: a usage
// error with the usage, a sentence about a file, a file's problems.
#pragma once

#include <string>
#include <string_view>

#include "command_line/command_table.h"
#include "reading/file_reading.h"

namespace vivezeru5::cli {

// "vivezeru5: MESSAGE": every line the tool says on standard error starts so.
void reportMessage(std::string_view message);

// "vivezeru5: MESSAGE", then the usage of `command` (of the tool when null);
// returns the exit status of a usage error.
int usageError(std::string_view message, const CommandDoc* command);

// "vivezeru5: PATH: MESSAGE".
void reportAbout(std::string_view path, std::string_view message);

// One line per problem of the reading.
void reportProblems(const FileContents& reading);

}  // namespace vivezeru5::cli
