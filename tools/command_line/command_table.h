// The tool's commands and options, each said once: the parser takes the
// options' spellings from here, and the usage lines, the --help of the tool
// and of each command, and the manual page are written from it. The options
// several commands read alike are said here; a command's own in its folder
// (batch/batch_options.h, map/map_options.h, skewt/skewt_options.h), the
// tables' in tables/ (table_options.h, and each output writer's file).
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
inline constexpr OptionDoc kOutputOption{
    .syntax = {'o', "output", true},
    .valueName = "OUT",
    .help = "write to OUT instead of standard output, whole or not at all (batch: the rows; skewt and map: the SVG)"};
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
