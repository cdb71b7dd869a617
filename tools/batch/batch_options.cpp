/*
 * Reads and checks the batch command's own options into a BatchOptions: takeBatchOption stores one
 * parsed option at a time, giving the table options first refusal, and batchOptionsError checks
 * the result as a whole once every option is in. writer() picks the table writer that both the
 * check and the run use.
 */
#include "batch/batch_options.h"

namespace vivezeru5::cli {
namespace {

// Accepts only plain decimal digits with no sign or spaces. Checking value > 10000 before each
// multiply keeps it from overflowing: the largest value reached is 10000 * 10 + 9. For example,
// "123456" is refused at its sixth digit, and "1025" is refused by the range test below.
std::optional<unsigned> jobCount(std::string_view text) {
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > 10000) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // Refuses empty text and zero, so "" and "00" both fail.
    if (text.empty() || value == 0 || value > 1024) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

const TableWriter& BatchOptions::writer() const {
    // With no writer option given, the first entry of tableWriters() is used.
    return table.writer != nullptr ? *table.writer : *tableWriters().front();
}

// Options that takeTableOption recognises end here with its message, which is empty when the value
// was good. Any other name that is not matched below also returns empty.
std::string takeBatchOption(const ParsedOption& option, BatchOptions& options) {
    std::string error;
    if (takeTableOption(option, options.table, error)) {
        return error;
    }
    const std::string_view name = option.name;
    if (name == kLevelsOption.syntax.longName) {
        options.levels = true;
    } else if (name == kJobsOption.syntax.longName) {
        // A missing value fails the same way a bad number does.
        const auto jobs = option.value ? jobCount(*option.value) : std::nullopt;
        if (!jobs) {
            return option.spelled + " needs a number of files at a time, 1 to 1024";
        }
        options.jobs = *jobs;
    } else if (name == kIncludeOption.syntax.longName || name == kExcludeOption.syntax.longName) {
        if (!option.value || option.value->empty()) {
            return option.spelled + " needs a pattern";
        }
        (name == kIncludeOption.syntax.longName ? options.include : options.exclude).emplace_back(*option.value);
    } else if (name == kFollowLinksOption.syntax.longName) {
        options.followLinks = true;
    } else if (name == kSkippedOption.syntax.longName || name == kProblemsOption.syntax.longName) {
        if (!option.value || option.value->empty()) {
            return option.spelled + " needs a file name";
        }
        (name == kSkippedOption.syntax.longName ? options.skippedList : options.problemsList) =
            std::string(*option.value);
    }
    return "";
}

std::string batchOptionsError(const BatchOptions& options) {
    // The table's own check runs first, against the writer that writer() resolves, so its message
    // takes precedence.
    if (std::string error = tableOptionsError(options.table, &options.writer()); !error.empty()) {
        return error;
    }
    if (options.levels && (options.table.raw || options.table.parameters)) {
        return "--levels writes a level's values, not a station's: --raw and --parameters add station columns";
    }
    return "";
}

}  // namespace vivezeru5::cli
