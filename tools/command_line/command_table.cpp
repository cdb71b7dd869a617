/*
 * Holds as constant tables every command's option list, the commands themselves, the options given
 * before a command, the notes and the examples, and exposes them as spans. Option lists contain
 * the marker kTableWriterOptions, which withTableWriters swaps for each output writer's option
 * whenever a command's list or the full list is asked for. synopsisGroups then brackets a
 * command's expanded list for the usage line, and syntaxesOf reduces a list to what the parser
 * reads. formatChoices rebuilds the format list from the library's comma-separated names.
 */
#include "command_line/command_table.h"

#include <algorithm>
#include <string>

#include "batch/batch.h"
#include "batch/batch_options.h"
#include "map/command.h"
#include "map/map_options.h"
#include "show/show.h"
#include "skewt/command.h"
#include "skewt/skewt_options.h"
#include "tables/output_writers.h"
#include "tables/table_options.h"

namespace vivezeru5::cli {
namespace {

// Show's options in synopsis order, with --help last. --verbose must stay directly before --quiet:
// kQuietOption sets excludesPrevious, so synopsisGroups brackets the two together only because
// they are neighbours here.
constexpr const OptionDoc* kShowOptions[] = {
    &kFormatOption,  &kTableWriterOptions, &kNotANumberOption, &kRawOption,   &kParametersOption,
    &kStationOption, &kSoundingOption,     &kVerboseOption,    &kQuietOption, &kHelpOption};
// Dump writes no table, so it lists neither the writer marker nor the table options.
constexpr const OptionDoc* kDumpOptions[] = {&kFormatOption, &kVerboseOption, &kQuietOption, &kHelpOption};
// Batch adds batch_options.h's options to the shared ones, and kTableWriterOptions expands in
// place to the writers' options. --verbose and --quiet are again adjacent so that they share one
// bracket.
constexpr const OptionDoc* kBatchOptions[] = {
    &kFormatOption,  &kTableWriterOptions, &kNotANumberOption, &kRawOption,     &kParametersOption, &kLevelsOption,
    &kStationOption, &kJobsOption,         &kOutputOption,     &kIncludeOption, &kExcludeOption,    &kFollowLinksOption,
    &kSkippedOption, &kProblemsOption,     &kVerboseOption,    &kQuietOption,   &kHelpOption};
// Skew-T and map have no table-writer marker, so --csv, --json and --jsonl are never in their
// lists.
constexpr const OptionDoc* kSkewTOptions[] = {&kFormatOption,        &kStationOption, &kSoundingOption,
                                              &skewt::kParcelOption, &kOutputOption,  &kHelpOption};

constexpr const OptionDoc* kMapOptions[] = {&kFormatOption,     &map::kLevelOption,      &map::kInterpolateOption,
                                            &map::kValueOption, &map::kProjectionOption, &map::kExtentOption,
                                            &map::kThinOption,  &kOutputOption,          &kHelpOption};

// Commands in the order commands() hands them out. Show, dump and batch leave exitStatus empty,
// which per CommandDoc means they use the tool's own kExitStatus text. Each start pointer builds a
// fresh CommandRun for one command line.
constexpr CommandDoc kCommands[] = {
    {.name = "show",
     .operands = "FILE",
     .description = "the observation time, then per station its id, position, elevation and level table, and the "
                    "derived values of the analysed formats; with --csv, --json or --jsonl one row per station",
     .options = kShowOptions,
     .start = &startShow},
    {.name = "dump",
     .operands = "FILE",
     .description = "the block the reader returns, one float a line (%.9g)",
     .options = kDumpOptions,
     .start = &startDump},
    {.name = "batch",
     .operands = "FILE|DIR...",
     .description =
         "one row per station of every file given and of every file under the directories given (CSV "
         "unless --json or --jsonl), in the order given; files that cannot be read are reported and skipped; a "
         "summary line on standard error at the end",
     .options = kBatchOptions,
     .start = &startBatch},
    {.name = "skewt",
     .operands = "FILE",
     .description = "a skew-T log-p diagram of one station of a sounding file, as SVG: temperature, dew point "
                    "and virtual temperature, the forecasters' surface-based, mixed-layer and most-unstable "
                    "parcels, one of them (or the method's surface parcel) with its LCL, LFC and EL marked and "
                    "its CAPE and CIN shaded, the effective inflow layer, heights above ground, wind barbs, the "
                    "derived values with their quality flags, and a hodograph with the Bunkers movers beside "
                    "the forecasters' parameters",
     .options = kSkewTOptions,
     .exitStatus = "0 drawn, 3 drawn but the file was read with problems (named on standard error), 1 the file "
                   "or station cannot be drawn or the diagram not written, 2 usage error",
     .start = &skewt::startSkewT},
    {.name = "map",
     .operands = "FILE...",
     .description = "a map of the stations of the files given, as SVG, with coastlines, borders and a graticule: "
                    "the upper-air station plot at one pressure level (temperature, dew-point depression, height "
                    "and wind barb), or with --value the value of each station on a colour scale; stations "
                    "whose plots would overlap thinned",
     .options = kMapOptions,
     .exitStatus = "0 drawn, 3 drawn but a file was read with problems or could not be read (named on standard "
                   "error), 1 nothing to draw or the map not written, 2 usage error",
     .start = &map::startMap},
};

// --man is here but hidden, and it is absent from kAllOptions, so the full option list never names
// it.
constexpr const OptionDoc* kToolOptions[] = {&kHelpOption, &kVersionOption, &kManualOption};

// An option is listed in full only if it appears here, whatever the command lists hold. The writer
// marker expands in allOptions like in a command's list.
constexpr const OptionDoc* kAllOptions[] = {&kFormatOption,
                                            &kTableWriterOptions,
                                            &kNotANumberOption,
                                            &kRawOption,
                                            &kParametersOption,
                                            &kLevelsOption,
                                            &kStationOption,
                                            &kSoundingOption,
                                            &kJobsOption,
                                            &kOutputOption,
                                            &kIncludeOption,
                                            &kExcludeOption,
                                            &kFollowLinksOption,
                                            &kSkippedOption,
                                            &kProblemsOption,
                                            &map::kLevelOption,
                                            &map::kInterpolateOption,
                                            &map::kValueOption,
                                            &map::kProjectionOption,
                                            &map::kExtentOption,
                                            &map::kThinOption,
                                            &skewt::kParcelOption,
                                            &kVerboseOption,
                                            &kQuietOption,
                                            &kHelpOption,
                                            &kVersionOption};

// Only OPTION SYNTAX has forEveryCommand set, so it alone is repeated in each command's --help.
constexpr Note kNotes[] = {
    {"OPTION SYNTAX",
     "An option with a value takes it as -xVALUE, -x VALUE, --name=VALUE or --name VALUE; one-letter options "
     "combine (-vj2 is -v -j 2); options and files may come in any order; -- ends the options.",
     true},
    {"FORMAT RECOGNITION",
     "Without --format, a file whose first token is an integer is read as characteristic-level soundings; a word "
     "followed by data type 5 as type-5 soundings (type5-plain when a level value of the first station with "
     "levels has decimals); a word followed by data type 1 as surface reports.",
     false},
    {"UNITS AND MARKS",
     "Units: pressure hPa, height dam, temperature and dew point degrees Celsius, wind direction degrees (from), "
     "speed m/s; elevation as in the file (m). In show, -- marks the missing value -9999 (and a height of 9999), "
     "and * a derived value that carries a quality flag (missing_level, nan, not_reached, no_lfc: the value "
     "means nothing; el_not_found, parcel_disagrees, lfc_below_lcl: a value with a caveat), explained under the "
     "station. A year written with two digits is shown by the POSIX %y rule: 69 to 99 are 1969 to 1999, 00 to "
     "68 are 2000 to 2068.",
     false},
    {"DIRECTORIES",
     "In batch, a file found in a directory that holds no station data (empty, binary, another kind of file) is "
     "skipped and counted; a .gz file is read as the file it holds, by every command, in every build with zlib "
     "(every package, the Windows ZIPs included).",
     false},
    {"ENCODING",
     "CSV, JSON and the skew-T's SVG are UTF-8: a byte of a file name, or of text quoted from a file, that is not "
     "part of a valid UTF-8 sequence is written as U+FFFD, the replacement character, one for each such byte. Messages "
     "on "
     "standard error keep the bytes as they are. Every line ends in LF alone, whatever the destination. On "
     "Windows the tool takes its arguments as UTF-16 and writes every name as UTF-8 (on a console, switched to "
     "UTF-8 while it runs); /? is --help, and a \\ in --include and --exclude is a path separator.",
     false},
    {"PROBLEMS",
     "Each difference between what a file declares and what was read (stations, level values, text after the "
     "last station) is reported on standard error, and in the problems column of every row of the file (joined "
     "by \"; \"), with why the reading of a file ended early when it failed part-way (a truncated .gz).",
     false},
};

constexpr Example kExamples[] = {
    {"vivezeru5 show examples/sounding_type5.txt", "every value of every station, with its flag"},
    {"vivezeru5 batch --csv -j 2 archive/ > stations.csv", "one row per station of every file under archive/"},
    {"cat sounding.txt.gz | vivezeru5 show --json -", "standard input, gzip-compressed or not"},
    {"vivezeru5 batch --jsonl archive/ | jq -c 'select(.cape_jkg > 1000)'",
     "one station object per line, for line readers"},
    {"vivezeru5 batch --levels --csv archive/ > levels.csv", "one row per level of every sounding under archive/"},
    {"vivezeru5 dump --format type5-plain examples/sounding_type5.txt",
     "the block of another reader, one float a line"},
    {"vivezeru5 skewt --station 10001 examples/sounding_type5.txt -o 10001.svg",
     "the skew-T log-p diagram of station 10001"},
    {"vivezeru5 map --level 850 examples/sounding_type5.txt -o 850.svg",
     "the 850 hPa station plot of every station of the file, with coastlines"},
    {"vivezeru5 map --value cape_jkg examples/sounding_type5.txt -o cape.svg",
     "the CAPE of each station on a colour scale"},
};

}  // namespace

std::span<const CommandDoc> commands() { return kCommands; }

// Linear search on the exact name; a null result means no such command, and callers must test for
// it before use.
const CommandDoc* commandNamed(std::string_view name) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const CommandDoc& command) { return command.name == name; });
    return found == std::end(kCommands) ? nullptr : &*found;
}

std::span<const OptionDoc* const> toolOptions() { return kToolOptions; }

namespace {

// `options` with the output writers' options where kTableWriterOptions stands.
std::vector<const OptionDoc*> withTableWriters(std::span<const OptionDoc* const> options) {
    std::vector<const OptionDoc*> all;
    for (const OptionDoc* option : options) {
        // An ordinary option is copied through unchanged, keeping its place.
        if (!option->tableWriters) {
            all.push_back(option);
            continue;
        }
        // The marker is replaced by every writer's option in tableWriters() order, so a list with
        // one marker grows by the number of writers less one.
        for (const TableWriter* writer : tableWriters()) {
            all.push_back(writer->option);
        }
    }
    return all;
}

}  // namespace

// Expands the marker fresh on each call, so the result reflects the current list of writers.
std::vector<const OptionDoc*> optionsOf(const CommandDoc& command) { return withTableWriters(command.options); }

std::vector<const OptionDoc*> allOptions() { return withTableWriters(kAllOptions); }

std::span<const Note> notes() { return kNotes; }

std::span<const Example> examples() { return kExamples; }

std::string longForm(const OptionDoc& option) { return std::string("--").append(option.syntax.longName); }

std::string shortForm(const OptionDoc& option) {
    // Builds the two characters '-' and the letter, so 'f' gives "-f"; an option with no letter
    // gives the empty string.
    return option.syntax.shortName == '\0' ? std::string() : std::string{'-', option.syntax.shortName};
}

std::vector<OptionSyntax> syntaxesOf(std::span<const OptionDoc* const> options) {
    std::vector<OptionSyntax> syntaxes;
    // Copies each syntax as it stands; a list passed here without expanding the marker would carry
    // the marker's empty syntax too.
    for (const OptionDoc* option : options) {
        syntaxes.push_back(option->syntax);
    }
    return syntaxes;
}

// Works on the expanded list. For show, --verbose opens a bracket and --quiet (excludesPrevious)
// joins it, giving one bracket of two.
std::vector<std::vector<const OptionDoc*>> synopsisGroups(const CommandDoc& command) {
    std::vector<std::vector<const OptionDoc*>> groups;
    for (const OptionDoc* option : optionsOf(command)) {
        // --help and hidden options are dropped before grouping. An excludesPrevious option that
        // follows a dropped one therefore joins the last bracket kept.
        if (option == &kHelpOption || option->hidden) {
            continue;
        }
        // An excludesPrevious option that comes first has no bracket to join and opens its own.
        if (option->excludesPrevious && !groups.empty()) {
            groups.back().push_back(option);
        } else {
            groups.push_back({option});
        }
    }
    return groups;
}

std::vector<const FormatTraits*> formatChoices() {
    std::vector<const FormatTraits*> choices;
    // formatNames() is the single source, so the choices follow the library's order. A name that
    // formatNamed does not recognise is skipped rather than failing.
    const std::string names = formatNames();
    for (std::size_t start = 0; start < names.size();) {
        // A missing separator is clamped to the string's end, so the last name runs to the end.
        // With "a, b": the first pass cuts "a" (comma at 1, start becomes 3), the second finds
        // none, cuts "b" and sets start to 6, which ends the loop. An empty string gives no
        // choices.
        const std::size_t comma = std::min(names.find(", ", start), names.size());
        if (const auto format = formatNamed(std::string_view(names).substr(start, comma - start))) {
            choices.push_back(&traitsOf(*format));
        }
        start = comma + 2;
    }
    return choices;
}

}  // namespace vivezeru5::cli
