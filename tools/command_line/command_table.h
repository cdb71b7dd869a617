// The tool's commands and options, each said once: the parser takes the
// options' spellings from here, and the usage lines, the --help of the tool
// and of each command, and the manual page are written from it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/option_doc.h"
#include "reading/file_formats.h"

namespace vivezeru5::cli {

inline constexpr OptionDoc kFormatOption{.syntax = {'f', "format", true},
                                         .valueName = "FORMAT",
                                         .help = "the reader to use instead of recognising the file:",
                                         .listsFormats = true};
// Where a command's options list the output writers' (--csv, --json,
// --jsonl: tables/output_writers.h).
inline constexpr OptionDoc kTableWriterOptions{.syntax = {}, .tableWriters = true};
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
inline constexpr OptionDoc kLevelsOption{
    .syntax = {'\0', "levels", false},
    .help =
        "batch: one row a level instead of a station: file, sounding, station_id, level (0 the surface) and the "
        "level's six values as the block holds them, a missing height (9999) holding no value; in CSV, JSON or "
        "JSON Lines, joined to the station rows on file and sounding"};
inline constexpr OptionDoc kStationOption{
    .syntax = {'s', "station", true},
    .valueName = "ID",
    .help =
        "show: only the station of this id; batch: only the rows of this id (every sounding of it); skewt: "
        "the station to draw (without it the first in the file)"};
inline constexpr OptionDoc kSoundingOption{
    .syntax = {'\0', "sounding", true},
    .valueName = "N",
    .help = "show, skewt: only the sounding at place N of the file (from 0), for an id that occurs more than once"};
inline constexpr OptionDoc kJobsOption{
    .syntax = {'j', "jobs", true}, .valueName = "N", .help = "batch: read N files at a time (default: the cores)"};
inline constexpr OptionDoc kOutputOption{
    .syntax = {'o', "output", true},
    .valueName = "OUT",
    .help = "write to OUT instead of standard output, whole or not at all (batch: the rows; skewt and map: the SVG)"};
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
inline constexpr OptionDoc kLevelOption{
    .syntax = {'\0', "level", true},
    .valueName = "P",
    .help =
        "map: the pressure (hPa) of the station plot (default 500): the station model at each station that "
        "has a level at P"};
inline constexpr OptionDoc kInterpolateOption{
    .syntax = {'\0', "interpolate", false},
    .help =
        "map: a station without a level at P gets its values interpolated linearly in ln p between the "
        "levels around P (never extrapolated)"};
inline constexpr OptionDoc kValueOption{
    .syntax = {'\0', "value", true},
    .valueName = "KEY",
    .help =
        "map: instead of the station plot, the value KEY at each station on a colour scale (a derived value "
        "of an analysed sounding file, a forecasters' parameter of a sounding file, a value of a surface "
        "report: the column names of --csv and --parameters); a flagged value drawn hollow"};
inline constexpr OptionDoc kProjectionOption{
    .syntax = {'\0', "projection", true},
    .valueName = "PROJ",
    .help =
        "map: the projection as a PROJ string on a sphere of 6371 km: \"+proj=lcc +lat_1=30 +lat_2=60 "
        "+lat_0=50 +lon_0=10\", \"+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-105\" or \"+proj=eqc\" (default: "
        "chosen from the extent)"};
inline constexpr OptionDoc kExtentOption{
    .syntax = {'\0', "extent", true},
    .valueName = "BOX",
    .help =
        "map: the region shown, BOX as W,E,S,N: longitudes west and east, latitudes south and north in "
        "degrees (default: around the stations)"};
inline constexpr OptionDoc kThinOption{
    .syntax = {'\0', "thin", true},
    .valueName = "PX",
    .help =
        "map: keep no two stations closer than PX page units (default 40 for the station plot, 20 for "
        "--value), the station with more levels first, then the lower id; 0 keeps every station"};
inline constexpr OptionDoc kParcelOption{
    .syntax = {'\0', "parcel", true},
    .valueName = "PARCEL",
    .help =
        "skewt: the parcel whose LCL, LFC and EL are marked and whose CAPE and CIN are shaded: mu (the "
        "most-unstable parcel, the default), ml (mixed-layer) or sb (surface-based) of the forecasters' "
        "parameters, or method (the surface parcel of the derived values)"};
inline constexpr OptionDoc kProblemsOption{
    .syntax = {'\0', "problems", true},
    .valueName = "LIST",
    .help =
        "batch: write each failure and problem of the files read to LIST as CSV (file,kind,reason; kind "
        "failure or problem)"};
inline constexpr OptionDoc kVerboseOption{
    .syntax = {'v', "verbose", false},
    .help =
        "pass the analysing readers' progress lines on, to standard error (without it they are discarded); "
        "batch: name each file skipped, with the reason"};
inline constexpr OptionDoc kQuietOption{
    .syntax = {'q', "quiet", false},
    .help = "discard the progress lines (the default); batch: no summary line and no progress bar either",
    .excludesPrevious = true};
inline constexpr OptionDoc kHelpOption{.syntax = {'h', "help", false},
                                       .help = "the help of the tool, or of the command it follows"};
inline constexpr OptionDoc kVersionOption{.syntax = {'\0', "version", false}, .help = "the library's version"};
inline constexpr OptionDoc kManualOption{.syntax = {'\0', "man", false}, .hidden = true};

// A command's run, fresh for one command line: its folder's options and
// what it does (command_run.h).
class CommandRun;
using CommandStart = std::unique_ptr<CommandRun> (*)();

struct CommandDoc {
    std::string_view name;
    std::string_view operands;                  // "FILE", "FILE|DIR..."
    std::string_view description;               // one paragraph
    std::span<const OptionDoc* const> options;  // in the synopsis' order, --help last
    std::string_view exitStatus = {};           // empty: the tool's own
    CommandStart start = nullptr;               // its run, from the command's folder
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

// The options before a command: --help, --version and the manual's --man.
std::span<const OptionDoc* const> toolOptions();

// A command's options, the output writers' among them, in the synopsis' order.
std::vector<const OptionDoc*> optionsOf(const CommandDoc& command);

// Every option once, in the order the help lists them.
std::vector<const OptionDoc*> allOptions();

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
