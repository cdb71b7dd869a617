// vivezeru5 — command-line tool for Velmor station data files: its commands
// and options are those of the command table (command_table.h).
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
#include "command_table.h"
#include "help_text.h"
#include "man_page.h"
#include "option_parser.h"
#include "shared_options.h"
#include "file_formats.h"
#include "file_reading.h"
#include "skewt/command.h"
#include "station_choice.h"
#include "station_rows.h"
#include "text_report.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5::cli {
namespace {

struct Options {
    Command command = Command::Show;
    const CommandDoc* doc = nullptr;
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

// The message, then the usage of the command (or of the tool, before one).
int usageError(const std::string& message, const CommandDoc* command = nullptr) {
    std::fprintf(stderr, "vivezeru5: %s\n%s", message.c_str(), usageText(command).c_str());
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
    if (name == kQuietOption.syntax.longName || name == kVerboseOption.syntax.longName) {
        options.verbose = name == kVerboseOption.syntax.longName;
    } else if (name == kCsvOption.syntax.longName || name == kJsonOption.syntax.longName) {
        const TableFormat table = name == kCsvOption.syntax.longName ? TableFormat::Csv : TableFormat::Json;
        if (options.table && *options.table != table) {
            return "--csv and --json exclude each other";
        }
        options.table = table;
    } else if (name == kNotANumberOption.syntax.longName) {
        if (!option.value) {
            return option.spelled + " needs the text of a cell that holds no number";
        }
        options.notANumber = std::string(*option.value);
    } else if (name == kJobsOption.syntax.longName) {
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
    }
    return "";
}

// The table a command writes: CSV or JSON, or none (show's text, dump's block).
std::optional<TableFormat> tableOf(const Options& options) {
    return options.command == Command::Batch ? options.table.value_or(TableFormat::Csv) : options.table;
}

// The options that only make sense together, and the files.
std::string checkCombination(const Options& options) {
    if (options.notANumber && tableOf(options) != TableFormat::Csv) {
        return "--na spells a CSV cell: give it with --csv";
    }
    return operandCountError(*options.doc, options.files.size());
}

// Parses the arguments after the command; returns an exit status when the
// command is not to run (a usage error, or help).
std::optional<int> parseOptions(int argc, char** argv, Options& options) {
    const ParsedArguments parsed = parseArguments(std::span(argv + 2, argv + argc), syntaxesOf(options.doc->options));
    if (!parsed.error.empty()) {
        return usageError(parsed.error, options.doc);
    }
    for (const ParsedOption& option : parsed.options) {
        std::string error;
        if (!takeSharedOption(option, options.shared, error)) {
            error = takeOption(option, options);
        }
        if (!error.empty()) {
            return usageError(error, options.doc);
        }
    }
    if (options.shared.help) {
        std::fputs(helpText(options.doc).c_str(), stdout);
        return kExitOk;
    }
    options.files.assign(parsed.operands.begin(), parsed.operands.end());
    if (const std::string error = checkCombination(options); !error.empty()) {
        return usageError(error, options.doc);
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

// `show --csv` of a whole file: each station's row as soon as it is read, the
// header before the first (its columns are the format's).
int runCsvAsItComes(const Options& options, std::FILE* out) {
    const std::string notANumber = options.notANumber.value_or("");
    bool headerWritten = false;
    const StationHandler onStation = [&](FileReading& station) {
        const RowColumns columns = columnsOf(station.format);
        if (!headerWritten) {
            std::fputs(csvHeader(columns).c_str(), out);
            headerWritten = true;
        }
        std::fputs(csvRows(station, columns, notANumber).c_str(), out);
    };
    const FileReading reading =
        readStationByStation(options.files.front(), options.shared.format, progressLinesOf(options), onStation);
    if (!headerWritten && reading.failure.empty()) {
        std::fputs(csvHeader(columnsOf(reading.format)).c_str(), out);
    }
    std::fflush(out);
    if (!reading.failure.empty()) {
        std::fprintf(stderr, "vivezeru5: %s: %s\n", reading.path.c_str(), reading.failure.c_str());
    }
    reportProblems(reading);
    return exitStatusOf(reading.outcome());
}

int runOneFile(const Options& options, std::FILE* out) {
    if (options.command != Command::Dump && tableOf(options) == TableFormat::Csv && !options.shared.choice.any()) {
        return runCsvAsItComes(options, out);
    }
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

// The options before a command: --help, --version, and --man for the build.
int runToolOption(int argc, char** argv) {
    const ParsedArguments parsed = parseArguments(std::span(argv + 1, argv + argc), syntaxesOf(toolOptions()));
    if (!parsed.error.empty()) {
        return usageError(parsed.error);
    }
    if (!parsed.operands.empty() || parsed.options.size() != 1) {
        return usageError("give --help, --version or a command first");
    }
    const std::string_view name = parsed.options.front().name;
    if (name == kVersionOption.syntax.longName) {
        std::printf("%s %s\n", std::string(kToolName).c_str(), vivezeru5_version_string());
    } else if (name == kManualOption.syntax.longName) {
        std::fputs(manualPage(vivezeru5_version_string()).c_str(), stdout);
    } else {
        std::fputs(helpText(nullptr).c_str(), stdout);
    }
    return kExitOk;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        return usageError("no command given");
    }
    const std::string_view command = argv[1];
    if (command == "help") {
        std::fputs(helpText(nullptr).c_str(), stdout);
        return kExitOk;
    }
    if (command.starts_with("-")) {
        return runToolOption(argc, argv);
    }
    Options options;
    options.doc = commandNamed(command);
    if (options.doc == nullptr) {
        return usageError("unknown command '" + std::string(command) + "'");
    }
    if (options.doc->command == Command::SkewT) {
        return skewt::runSkewTCommand(argc - 2, argv + 2);
    }
    options.command = options.doc->command;
    if (const auto status = parseOptions(argc, argv, options)) {
        return *status;
    }
    return run(options);
}

}  // namespace
}  // namespace vivezeru5::cli

int main(int argc, char** argv) { return vivezeru5::cli::main(argc, argv); }
