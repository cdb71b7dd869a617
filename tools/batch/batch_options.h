// The batch command's own options: their spelling and help (which the
// command table lists for the parser, the help and the manual page) and what
// they mean.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line/option_doc.h"
#include "command_line/option_parser.h"
#include "tables/table_options.h"

namespace vivezeru5::cli {

// The options, as the help and the manual say them.
inline constexpr OptionDoc kLevelsOption{
    .syntax = {'\0', "levels", false},
    .help =
        "batch: one row a level instead of a station: file, sounding, station_id, level (0 the surface) and the "
        "level's six values as the block holds them, a missing height (9999) holding no value; in CSV, JSON or "
        "JSON Lines, joined to the station rows on file and sounding"};
inline constexpr OptionDoc kJobsOption{
    .syntax = {'j', "jobs", true}, .valueName = "N", .help = "batch: read N files at a time (default: the cores)"};
inline constexpr OptionDoc kIncludeOption{
    .syntax = {'\0', "include", true},
    .valueName = "GLOB",
    .help =
        "batch: in a directory, read only the files GLOB chooses: by name when it has no /, else by the path "
        "below the directory; * and ? never match /, ** as a whole part any number of parts; repeatable"};
inline constexpr OptionDoc kExcludeOption{
    .syntax = {'\0', "exclude", true},
    .valueName = "GLOB",
    .help = "batch: in a directory, pass over the files GLOB chooses (as --include); repeatable"};
inline constexpr OptionDoc kFollowLinksOption{
    .syntax = {'\0', "follow-links", false},
    .help =
        "batch: walk into directories reached through a symbolic link (without it they are skipped and "
        "counted); no file is read twice: a loop, or a link into the tree walked, is reported and skipped"};
inline constexpr OptionDoc kSkippedOption{
    .syntax = {'\0', "skipped", true},
    .valueName = "LIST",
    .help =
        "batch: write the files skipped in the directories, each with the reason, to LIST as CSV "
        "(file,reason)"};
inline constexpr OptionDoc kProblemsOption{
    .syntax = {'\0', "problems", true},
    .valueName = "LIST",
    .help =
        "batch: write each failure and problem of the files read to LIST as CSV (file,kind,reason; kind "
        "failure or problem)"};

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
