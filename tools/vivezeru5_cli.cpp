// vivezeru5 — command-line tool for Velmor station data files.
//
//   vivezeru5 show  [options] FILE            readable table, or --csv / --json
//   vivezeru5 dump  [options] FILE            the raw block, one float a line
//   vivezeru5 batch [options] FILE|DIR...     one table of the stations of many files
//
// It uses only the library's public interface.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch.h"
#include "option_parser.h"
#include "shared_options.h"
#include "file_formats.h"
#include "file_reading.h"
#include "skewt/command.h"
#include "station_choice.h"
#include "station_rows.h"
#include "text_report.h"

#ifndef VIVEZERU5_VERSION
#define VIVEZERU5_VERSION "unknown"
#endif

namespace vivezeru5::cli {
namespace {


constexpr const char* kUsage =
    "usage: vivezeru5 show [--format FORMAT] [--csv|--json] [--na TEXT] [--station ID] [--sounding N] [--verbose]\n"
    "                      FILE\n"
    "       vivezeru5 dump [--format FORMAT] [--verbose] FILE\n"
    "       vivezeru5 batch [--format FORMAT] [--csv|--json] [--na TEXT] [-j N] [-o OUT] [--station ID]\n"
    "                       [--include GLOB] [--exclude GLOB] [--follow-links] [--verbose] FILE|DIR...\n"
    "       vivezeru5 skewt [--format FORMAT] FILE [--station ID] [-o OUT.svg]\n"
    "       vivezeru5 --help | --version\n";

constexpr const char* kHelp =
    "Reads Velmor station data files with the vivezeru5 library.\n"
    "\n"
    "commands:\n"
    "  show FILE   the observation time, then per station its id, position,\n"
    "              elevation and level table, and the derived values of the\n"
    "              analysed formats; with --csv or --json one row per station\n"
    "  dump FILE   the block the reader returns, one float a line (%.9g)\n"
    "  batch FILE|DIR...\n"
    "              one row per station of every file given and of every file\n"
    "              under the directories given (CSV unless --json), in the\n"
    "              order given; files that cannot be read are reported and\n"
    "              skipped; a summary line on standard error at the end\n"
    "  skewt FILE  a skew-T log-p diagram of one station, as SVG\n"
    "              (vivezeru5 skewt --help)\n"
    "\n"
    "options:\n"
    "  -f, --format FORMAT  reader to use instead of recognising the file:\n"
    "                         type5        type-5 soundings, integer levels (readVelmorData5)\n"
    "                         type5-plain  type-5 soundings, decimal levels (readVelmor5Only)\n"
    "                         rozedu       characteristic-level soundings (readRozeduData)\n"
    "                         surface      type-1 surface reports (ReadVelmorData1)\n"
    "  --csv                station rows as CSV: values as the block holds them,\n"
    "                       a NaN as an empty cell, a flag column beside each\n"
    "                       derived value\n"
    "  --json               station rows as JSON: missing values and derived values\n"
    "                       that mean nothing null, with the raw value and flag\n"
    "  --na TEXT            CSV: write a NaN as TEXT instead of an empty cell\n"
    "                       (the flag columns keep their flag names)\n"
    "  -s, --station ID     show: only the station of this id; batch: only the\n"
    "                       rows of this id (every sounding of it)\n"
    "  --sounding N         show: only the sounding at place N of the file (from\n"
    "                       0), for an id that occurs more than once\n"
    "  -j, --jobs N         batch: read N files at a time (default: the cores)\n"
    "  -o, --output OUT     batch: write the rows to OUT instead of standard output\n"
    "  --include GLOB       batch: in a directory, read only the files whose name\n"
    "                       (or path below the directory) matches GLOB; repeatable\n"
    "  --exclude GLOB       batch: in a directory, pass over the files that match\n"
    "                       GLOB; repeatable\n"
    "  --follow-links       batch: walk into directories reached through a\n"
    "                       symbolic link (without it they are skipped and\n"
    "                       counted); a link back to a directory that holds it\n"
    "                       (a loop) is reported and skipped\n"
    "  -v, --verbose        pass the analysing readers' progress lines on, to\n"
    "                       standard error (without it they are discarded)\n"
    "  -q, --quiet          discard the progress lines (the default)\n"
    "  -h, --help           this help\n"
    "  --version            the version\n"
    "\n"
    "An option with a value takes it as -j2, -j 2, --jobs=2 or --jobs 2; one-letter\n"
    "options combine (-vj2); -- ends the options.\n"
    "\n"
    "Without --format, a file whose first token is an integer is read as\n"
    "characteristic-level soundings; a word followed by data type 5 as type-5\n"
    "soundings (type5-plain when a level value of the first station with levels\n"
    "has decimals); a word followed by data type 1 as surface reports.\n"
    "\n"
    "Units: pressure hPa, height dam, temperature and dew point degrees Celsius,\n"
    "wind direction degrees (from), speed m/s; elevation as in the file (m).\n"
    "In show, -- marks the missing value -9999 (and a height of 9999), and * a\n"
    "derived value that carries a quality flag (missing_level, nan, not_reached,\n"
    "no_lfc: the value means nothing; el_not_found, parcel_disagrees,\n"
    "lfc_below_lcl: a value with a caveat), explained under the station. A\n"
    "year written with two digits is shown by the POSIX %y rule: 69 to 99 are\n"
    "1969 to 1999, 00 to 68 are 2000 to 2068.\n"
    "\n"
    "In batch, a file found in a directory that holds no station data (empty,\n"
    "binary, another kind of file) is skipped and counted; a .gz file is read\n"
    "as the file it holds.\n"
    "\n"
    "CSV and JSON are UTF-8: a byte of a file name, or of text quoted from a file,\n"
    "that is not part of a valid UTF-8 sequence is written as U+FFFD, the\n"
    "replacement character, one for each such byte. Messages on standard error\n"
    "keep the bytes as they are.\n"
    "\n"
    "Each difference between what a file declares and what was read (stations,\n"
    "level values, text after the last station) is reported on standard error.\n"
    "\n"
    "exit status: 0 read whole, 3 read with problems, 1 the file cannot be read,\n"
    "2 usage error\n";

enum class Command { Show, Dump, Batch };

constexpr OptionSpec kCsvOption{'\0', "csv", false};
constexpr OptionSpec kJsonOption{'\0', "json", false};
constexpr OptionSpec kNotANumberOption{'\0', "na", true};
constexpr OptionSpec kJobsOption{'j', "jobs", true};
constexpr OptionSpec kIncludeOption{'\0', "include", true};
constexpr OptionSpec kExcludeOption{'\0', "exclude", true};
constexpr OptionSpec kFollowLinksOption{'\0', "follow-links", false};
constexpr OptionSpec kVerboseOption{'v', "verbose", false};
constexpr OptionSpec kQuietOption{'q', "quiet", false};

constexpr OptionSpec kShowOptions[] = {kFormatOption,  kCsvOption,      kJsonOption,    kNotANumberOption, kStationOption,
                                       kSoundingOption, kVerboseOption, kQuietOption, kHelpOption};
constexpr OptionSpec kDumpOptions[] = {kFormatOption, kVerboseOption, kQuietOption, kHelpOption};
constexpr OptionSpec kBatchOptions[] = {kFormatOption,  kCsvOption,     kJsonOption,    kNotANumberOption,  kJobsOption,
                                        kOutputOption,  kIncludeOption, kExcludeOption, kFollowLinksOption, kStationOption,
                                        kVerboseOption, kQuietOption,   kHelpOption};

std::span<const OptionSpec> optionsOf(Command command) {
    switch (command) {
        case Command::Show:
            return kShowOptions;
        case Command::Dump:
            return kDumpOptions;
        case Command::Batch:
            break;
    }
    return kBatchOptions;
}

struct Options {
    Command command = Command::Show;
    SharedOptions shared;
    std::optional<TableFormat> table;
    std::optional<std::string> notANumber;  // the CSV cell of a value that is no number
    bool verbose = false;
    unsigned jobs = 0;
    bool followLinks = false;
    std::vector<std::string> files;
    std::vector<std::string> include;
    std::vector<std::string> exclude;
};

ProgressLines progressLinesOf(const Options& options) {
    return options.verbose ? ProgressLines::ToStandardError : ProgressLines::Discarded;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "vivezeru5: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

std::optional<unsigned> jobCount(std::string_view text) {
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > 10000) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (text.empty() || value == 0 || value > 1024) {
        return std::nullopt;
    }
    return value;
}

// Takes one option of the commands' own into `options`; returns the usage
// message when its value is wrong.
std::string takeOption(const ParsedOption& option, Options& options) {
    const std::string_view name = option.name;
    if (name == kQuietOption.longName || name == kVerboseOption.longName) {
        options.verbose = name == kVerboseOption.longName;
    } else if (name == kCsvOption.longName || name == kJsonOption.longName) {
        const TableFormat table = name == kCsvOption.longName ? TableFormat::Csv : TableFormat::Json;
        if (options.table && *options.table != table) {
            return "--csv and --json exclude each other";
        }
        options.table = table;
    } else if (name == kNotANumberOption.longName) {
        if (!option.value) {
            return option.spelled + " needs the text of a cell that holds no number";
        }
        options.notANumber = std::string(*option.value);
    } else if (name == kJobsOption.longName) {
        const auto jobs = option.value ? jobCount(*option.value) : std::nullopt;
        if (!jobs) {
            return option.spelled + " needs a number of files at a time, 1 to 1024";
        }
        options.jobs = *jobs;
    } else if (name == kIncludeOption.longName || name == kExcludeOption.longName) {
        if (!option.value || option.value->empty()) {
            return option.spelled + " needs a pattern";
        }
        (name == kIncludeOption.longName ? options.include : options.exclude).emplace_back(*option.value);
    } else if (name == kFollowLinksOption.longName) {
        options.followLinks = true;
    }
    return "";
}

// The table a command writes: CSV or JSON, or none (show's text, dump's block).
std::optional<TableFormat> tableOf(const Options& options) {
    return options.command == Command::Batch ? options.table.value_or(TableFormat::Csv) : options.table;
}

// The options that only make sense together, and the files.
std::string checkCombination(const Options& options) {
    const bool batch = options.command == Command::Batch;
    if (options.notANumber && tableOf(options) != TableFormat::Csv) {
        return "--na spells a CSV cell: give it with --csv";
    }
    if (options.files.empty()) {
        return batch ? "no file or directory given" : "no file given";
    }
    if (!batch && options.files.size() != 1) {
        return "one file at a time (batch reads many)";
    }
    return "";
}

// Parses the arguments after the command; returns an exit status when the
// command is not to run (a usage error, or help).
std::optional<int> parseOptions(int argc, char** argv, Options& options) {
    const ParsedArguments parsed = parseArguments(std::span(argv + 2, argv + argc), optionsOf(options.command));
    if (!parsed.error.empty()) {
        return usageError(parsed.error);
    }
    for (const ParsedOption& option : parsed.options) {
        std::string error;
        if (!takeSharedOption(option, options.shared, error)) {
            error = takeOption(option, options);
        }
        if (!error.empty()) {
            return usageError(error);
        }
    }
    if (options.shared.help) {
        std::printf("%s\n%s", kUsage, kHelp);
        return kExitOk;
    }
    options.files.assign(parsed.operands.begin(), parsed.operands.end());
    if (const std::string error = checkCombination(options); !error.empty()) {
        return usageError(error);
    }
    return std::nullopt;
}

void reportProblems(const FileReading& reading) {
    for (const std::string& problem : reading.problems) {
        std::fprintf(stderr, "vivezeru5: %s: %s\n", reading.path.c_str(), problem.c_str());
    }
}

void printTable(std::FILE* out, const FileReading& reading, TableFormat table, std::string_view notANumber) {
    if (table == TableFormat::Json) {
        std::fputs(jsonDocument(reading).c_str(), out);
        return;
    }
    const RowColumns columns = columnsOf(reading.format);
    std::fputs(csvHeader(columns).c_str(), out);
    std::fputs(csvRows(reading, columns, notANumber).c_str(), out);
}

int runOneFile(const Options& options, std::FILE* out) {
    FileReading reading = readFile(options.files.front(), options.shared.format, progressLinesOf(options));
    if (reading.block && options.shared.choice.any()) {
        if (const auto message = keepChosenStation(reading, options.shared.choice)) {
            std::fprintf(stderr, "vivezeru5: %s: %s\n", reading.path.c_str(), message->c_str());
            return kExitNoData;
        }
    }
    if (reading.block) {
        if (options.command == Command::Dump) {
            printBlock(out, reading);
        } else if (const auto table = tableOf(options)) {
            printTable(out, reading, *table, options.notANumber.value_or(""));
        } else {
            printTextReport(out, reading);
        }
        std::fflush(out);
    }
    if (!reading.failure.empty()) {
        std::fprintf(stderr, "vivezeru5: %s: %s\n", reading.path.c_str(), reading.failure.c_str());
    }
    reportProblems(reading);
    return exitStatusOf(reading.outcome());
}

int runBatchCommand(const Options& options, std::FILE* out) {
    BatchRequest request;
    request.inputs = options.files;
    request.format = options.shared.format;
    request.table = tableOf(options).value_or(TableFormat::Csv);
    request.notANumber = options.notANumber.value_or("");
    request.station = options.shared.choice.id;
    request.followLinks = options.followLinks;
    request.jobs = options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    request.outputPath = options.shared.output;
    request.progress = progressLinesOf(options);
    request.include = options.include;
    request.exclude = options.exclude;
    if (!options.shared.output) {
        return runBatch(request, out);
    }
    std::FILE* file = std::fopen(options.shared.output->c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "vivezeru5: %s: cannot write: %s\n", options.shared.output->c_str(), std::strerror(errno));
        return kExitNoData;
    }
    const int status = runBatch(request, file);
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "vivezeru5: %s: cannot write: %s\n", options.shared.output->c_str(), std::strerror(errno));
        return kExitNoData;
    }
    return status;
}

int run(const Options& options) {
    if (options.command == Command::Batch) {
        return runBatchCommand(options, stdout);
    }
    return runOneFile(options, stdout);
}

std::optional<Command> commandNamed(std::string_view name) {
    if (name == "show") {
        return Command::Show;
    }
    if (name == "dump") {
        return Command::Dump;
    }
    if (name == "batch") {
        return Command::Batch;
    }
    return std::nullopt;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        return usageError("no command given");
    }
    const std::string_view command = argv[1];
    if (command == "-h" || command == "--help" || command == "help") {
        std::printf("%s\n%s", kUsage, kHelp);
        return kExitOk;
    }
    if (command == "--version") {
        std::printf("vivezeru5 %s\n", VIVEZERU5_VERSION);
        return kExitOk;
    }
    if (command == "skewt") {
        return skewt::runSkewTCommand(argc - 2, argv + 2);
    }
    Options options;
    const auto named = commandNamed(command);
    if (!named) {
        return usageError("unknown command '" + std::string(command) + "'");
    }
    options.command = *named;
    if (const auto status = parseOptions(argc, argv, options)) {
        return *status;
    }
    return run(options);
}

}  // namespace
}  // namespace vivezeru5::cli

int main(int argc, char** argv) { return vivezeru5::cli::main(argc, argv); }
