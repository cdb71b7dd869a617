// The tool's commands and options, each said once: the parser takes the
// options' spellings from here, and the usage lines, the --help of the tool
// and of each command, and the manual page are written from it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "file_formats.h"
#include "option_parser.h"

namespace vivezeru5::cli {

struct OptionDoc {
    OptionSyntax syntax;
    std::string_view valueName = {};  // the value as the synopsis names it; empty for a flag
    std::string_view help = {};       // one paragraph
    bool excludesPrevious = false;    // written with the option before it as [--a|--b]
    bool listsFormats = false;        // the help goes on with the formats, one a line
    bool hidden = false;              // for the build, left out of help and manual
};

inline constexpr OptionDoc kFormatOption{
    .syntax = {'f', "format", true},
    .valueName = "FORMAT",
    .help = "the reader to use instead of recognising the file:",
    .listsFormats = true};
inline constexpr OptionDoc kCsvOption{
    .syntax = {'\0', "csv", false},
    .help = "station rows as CSV: values as the block holds them, a NaN and a missing position or surface value "
            "(-9999) as an empty cell, a flag column beside each derived value"};
inline constexpr OptionDoc kJsonOption{
    .syntax = {'\0', "json", false},
    .help = "station rows as JSON: missing values and derived values that mean nothing null, with the raw value "
            "and flag",
    .excludesPrevious = true};
inline constexpr OptionDoc kJsonLinesOption{
    .syntax = {'\0', "jsonl", false},
    .help = "station rows as JSON Lines: each station object of --json on a line of its own (show: with its "
            "levels)",
    .excludesPrevious = true};
inline constexpr OptionDoc kNotANumberOption{
    .syntax = {'\0', "na", true},
    .valueName = "TEXT",
    .help = "CSV: write a NaN and a missing value as TEXT instead of an empty cell (the flag columns keep their "
            "flag names)"};
inline constexpr OptionDoc kParametersOption{
    .syntax = {'\0', "parameters", false},
    .help = "add the forecasters' parameters of each sounding (CAPE of three parcels, lapse rates, precipitable "
            "water, shear, storm motion, helicity, the effective layer, STP and SCP): show prints them under the "
            "derived values; CSV and JSON add a column and a flag column for each"};
inline constexpr OptionDoc kStationOption{
    .syntax = {'s', "station", true},
    .valueName = "ID",
    .help = "show: only the station of this id; batch: only the rows of this id (every sounding of it); skewt: "
            "the station to draw (without it the first in the file)"};
inline constexpr OptionDoc kSoundingOption{
    .syntax = {'\0', "sounding", true},
    .valueName = "N",
    .help = "show, skewt: only the sounding at place N of the file (from 0), for an id that occurs more than once"};
inline constexpr OptionDoc kJobsOption{
    .syntax = {'j', "jobs", true},
    .valueName = "N",
    .help = "batch: read N files at a time (default: the cores)"};
inline constexpr OptionDoc kOutputOption{
    .syntax = {'o', "output", true},
    .valueName = "OUT",
    .help = "write to OUT instead of standard output, whole or not at all (batch: the rows; skewt: the SVG)"};
inline constexpr OptionDoc kIncludeOption{
    .syntax = {'\0', "include", true},
    .valueName = "GLOB",
    .help = "batch: in a directory, read only the files GLOB chooses: by name when it has no /, else by the path "
            "below the directory; * and ? never match /, ** as a whole part any number of parts; repeatable"};
inline constexpr OptionDoc kExcludeOption{
    .syntax = {'\0', "exclude", true},
    .valueName = "GLOB",
    .help = "batch: in a directory, pass over the files GLOB chooses (as --include); repeatable"};
inline constexpr OptionDoc kFollowLinksOption{
    .syntax = {'\0', "follow-links", false},
    .help = "batch: walk into directories reached through a symbolic link (without it they are skipped and "
            "counted); no file is read twice: a loop, or a link into the tree walked, is reported and skipped"};
inline constexpr OptionDoc kSkippedOption{
    .syntax = {'\0', "skipped", true},
    .valueName = "LIST",
    .help = "batch: write the files skipped in the directories, each with the reason, to LIST as CSV "
            "(file,reason)"};
inline constexpr OptionDoc kVerboseOption{
    .syntax = {'v', "verbose", false},
    .help = "pass the analysing readers' progress lines on, to standard error (without it they are discarded); "
            "batch: name each file skipped, with the reason"};
inline constexpr OptionDoc kQuietOption{
    .syntax = {'q', "quiet", false},
    .help = "discard the progress lines (the default); batch: no summary line and no progress bar either",
    .excludesPrevious = true};
inline constexpr OptionDoc kHelpOption{.syntax = {'h', "help", false}, .help = "the help of the tool, or of the command it follows"};
inline constexpr OptionDoc kVersionOption{.syntax = {'\0', "version", false}, .help = "the library's version"};
inline constexpr OptionDoc kManualOption{.syntax = {'\0', "man", false}, .hidden = true};

enum class Command { Show, Dump, Batch, SkewT };

struct CommandDoc {
    Command command;
    std::string_view name;
    std::string_view operands;                  // "FILE", "FILE|DIR..."
    std::string_view description;               // one paragraph
    std::span<const OptionDoc* const> options;  // in the synopsis' order, --help last
    std::string_view exitStatus = {};           // empty: the tool's own
};

// A paragraph of the help and a section of the manual.
struct Note {
    std::string_view title;  // the manual's section heading
    std::string_view text;
    bool forEveryCommand;  // also in each command's --help
};

// A command line the manual shows, as README.md or docs/tool.md gives it.
struct Example {
    std::string_view commandLine;
    std::string_view what;
};

inline constexpr std::string_view kToolName = "vivezeru5";
inline constexpr std::string_view kToolPurpose = "read Velmor station data files";
inline constexpr std::string_view kToolDescription = "Reads Velmor station data files with the vivezeru5 library.";
inline constexpr std::string_view kExitStatus =
    "0 read whole, 3 read with problems, 1 the file cannot be read or the output not written, 2 usage error";

std::span<const CommandDoc> commands();
const CommandDoc* commandNamed(std::string_view name);
const CommandDoc& entryOf(Command command);

// The options before a command: --help, --version and the manual's --man.
std::span<const OptionDoc* const> toolOptions();

// Every option once, in the order the help lists them.
std::span<const OptionDoc* const> allOptions();

std::span<const Note> notes();

std::span<const Example> examples();

// "--format" and "-f"; the short form empty when there is none.
std::string longForm(const OptionDoc& option);
std::string shortForm(const OptionDoc& option);

// What the parser reads for `options`.
std::vector<OptionSyntax> syntaxesOf(std::span<const OptionDoc* const> options);

// A command's options as the synopsis writes them: one bracket each, options
// that exclude each other in one; --help left out.
std::vector<std::vector<const OptionDoc*>> synopsisGroups(const CommandDoc& command);

// The traits of every format, in the order the library lists them.
std::vector<const FormatTraits*> formatChoices();

}  // namespace vivezeru5::cli
