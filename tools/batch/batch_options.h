// What the batch command's own options mean (their spelling is in the
// command table).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line/option_parser.h"
#include "tables/table_options.h"

namespace vivezeru5::cli {

struct BatchOptions {
    TableOptions table;   // none asked for: the first of the writers' table (CSV)
    bool levels = false;  // one row a level
    unsigned jobs = 0;    // 0: the cores
    bool followLinks = false;
    std::optional<std::string> skippedList;   // --skipped
    std::optional<std::string> problemsList;  // --problems
    std::vector<std::string> include;
    std::vector<std::string> exclude;

    // The writer of the rows.
    const TableWriter& writer() const;
};

// Takes `option`, one of batch's own, into `options`; the usage message when
// its value is wrong, else empty.
std::string takeBatchOption(const ParsedOption& option, BatchOptions& options);

// The usage message when the options do not go together; empty when they do.
std::string batchOptionsError(const BatchOptions& options);

}  // namespace vivezeru5::cli
