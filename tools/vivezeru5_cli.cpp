// vivezeru5 — command-line tool for Velmor station data files: its commands
// and options are those of the command table (command_table.h).
//
// It uses only the library's public interface.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_run.h"
#include "command_line/command_table.h"
#include "command_line/help_text.h"
#include "command_line/man_page.h"
#include "command_line/messages.h"
#include "command_line/option_parser.h"
#include "command_line/shared_options.h"
#include "platform/output_stream.h"
#include "platform/platform.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {
namespace {

// A command line: the command, the options every command reads alike, its
// own (in its run) and the files.
struct Options {
    const CommandDoc* doc = nullptr;
    std::unique_ptr<CommandRun> command;
    SharedOptions shared;
    std::vector<std::string> files;
};

// Writes `text` to standard output; the exit status.
int writeToStandardOutput(std::string_view text) {
    OutputStream out;
    out.write(text);
    return out.finish() ? kExitOk : kExitNoData;
}

// Parses the arguments after the command; returns an exit status when the
// command is not to run (a usage error, or help).
std::optional<int> parseOptions(int argc, char** argv, Options& options) {
    const ParsedArguments parsed =
        parseArguments(std::span(argv + 2, argv + argc), syntaxesOf(optionsOf(*options.doc)));
    if (!parsed.error.empty()) {
        return usageError(parsed.error, options.doc);
    }
    for (const ParsedOption& option : parsed.options) {
        std::string error;
        if (!takeSharedOption(option, options.shared, error)) {
            error = options.command->take(option);
        }
        if (!error.empty()) {
            return usageError(error, options.doc);
        }
    }
    if (options.shared.help) {
        return writeToStandardOutput(helpText(options.doc));
    }
    options.files.assign(parsed.operands.begin(), parsed.operands.end());
    std::string error = options.command->check(options.shared);
    if (error.empty()) {
        error = operandCountError(*options.doc, options.files.size());
    }
    if (!error.empty()) {
        return usageError(error, options.doc);
    }
    return std::nullopt;
}

// Runs the command with its output on standard output or in the file -o
// names; a write that fails makes the exit status 1.
int run(const Options& options) {
    std::optional<OutputStream> out;
    if (options.shared.output) {
        out.emplace(*options.shared.output);
    } else {
        out.emplace();
    }
    if (!out->opened()) {
        out->finish();
        return kExitNoData;
    }
    int status = options.command->run(options.shared, options.files, *out);
    if (status == kExitNoData && !options.command->keepsOutputWithoutData()) {
        out->discard();  // a file that cannot be shown or drawn leaves no output file
    }
    if (!out->finish()) {
        status = kExitNoData;
    }
    return status;
}

// The options before a command: --help, --version, and --man for the build.
int runToolOption(int argc, char** argv) {
    const ParsedArguments parsed = parseArguments(std::span(argv + 1, argv + argc), syntaxesOf(toolOptions()));
    if (!parsed.error.empty()) {
        return usageError(parsed.error, nullptr);
    }
    if (!parsed.operands.empty() || parsed.options.size() != 1) {
        return usageError("give --help, --version or a command first", nullptr);
    }
    const std::string_view name = parsed.options.front().name;
    if (name == kVersionOption.syntax.longName) {
        return writeToStandardOutput(std::string(kToolName) + " " + std::string(version()) + "\n");
    }
    if (name == kManualOption.syntax.longName) {
        return writeToStandardOutput(manualPage(version()));
    }
    return writeToStandardOutput(helpText(nullptr));
}

int runTool(int argc, char** argv) {
    if (argc < 2) {
        return usageError("no command given", nullptr);
    }
    const std::string_view command = argv[1];
    if (command == "help" || command == "/?") {
        return writeToStandardOutput(helpText(nullptr));
    }
    if (command.starts_with("-")) {
        return runToolOption(argc, argv);
    }
    Options options;
    options.doc = commandNamed(command);
    if (options.doc == nullptr) {
        return usageError("unknown command '" + std::string(command) + "'", nullptr);
    }
    options.command = options.doc->start();
    if (const auto status = parseOptions(argc, argv, options)) {
        return *status;
    }
    return run(options);
}

}  // namespace
}  // namespace vivezeru5::cli

// On Windows the UTF-16 command line (wmain), so that a name outside the
// code page arrives as it is.
#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    return vivezeru5::cli::runProgram(argc, argv, &vivezeru5::cli::runTool);
}
