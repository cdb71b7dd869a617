// What a command's folder gives the command table: the command's own options
// (its folder's struct), taken one at a time in the order given, checked
// together, and its run. The options every command reads alike are taken
// before (shared_options.h); the tool's entry drives the rest.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command_line/option_parser.h"
#include "command_line/shared_options.h"
#include "platform/output_stream.h"

namespace vivezeru5::cli {

class CommandRun {
public:
    virtual ~CommandRun() = default;

    // Takes `option`, one of the command's own; the usage message when its
    // value is wrong, else empty.
    virtual std::string take(const ParsedOption& option) = 0;

    // The usage message when the options given do not go together; empty
    // when they do (the count of files is checked after).
    virtual std::string check(const SharedOptions& shared) const = 0;

    // Runs the command on `files`, its output into `out`; the exit status.
    virtual int run(const SharedOptions& shared, const std::vector<std::string>& files, OutputStream& out) const = 0;

    // Whether what the command wrote stays when it ends with nothing to show
    // (the default: the output is discarded, and no output file left).
    virtual bool keepsOutputWithoutData() const { return false; }
};

}  // namespace vivezeru5::cli
