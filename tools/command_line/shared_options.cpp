/*
 * Gives meaning to the options several commands share, storing their values in SharedOptions and
 * producing a usage message when a value is missing or wrong. takeSharedOption matches the parsed
 * long name against the command table's syntaxes and returns false for any other option, so the
 * command can handle it itself. operandCountError checks the number of operands against the
 * command's operands text.
 */
#include "command_line/shared_options.h"

namespace vivezeru5::cli {
namespace {

std::string formatError(const ParsedOption& option) {
    if (!option.value) {
        // The value is missing because the arguments ended after the option, so the message gives
        // the option's spelling and the format names.
        return option.spelled + " needs a format: " + formatNames();
    }
    return "unknown format '" + std::string(*option.value) + "' (formats: " + formatNames() + ")";
}

}  // namespace

bool takeSharedOption(const ParsedOption& option, SharedOptions& shared, std::string& error) {
    if (option.name == kFormatOption.syntax.longName) {
        // A bad or missing value leaves format empty, replacing any value from an earlier
        // --format.
        shared.format = option.value ? formatNamed(*option.value) : std::nullopt;
        // On success `error` is cleared, so after each call it describes only this option.
        error = shared.format ? "" : formatError(option);
    } else if (option.name == kStationOption.syntax.longName) {
        shared.choice.id = option.value ? stationIdNamed(*option.value) : std::nullopt;
        error = shared.choice.id ? "" : option.spelled + " needs a station id";
    } else if (option.name == kSoundingOption.syntax.longName) {
        shared.choice.sounding = option.value ? soundingNumbered(*option.value) : std::nullopt;
        error = shared.choice.sounding ? "" : option.spelled + " needs the place of a sounding in the file, from 0";
    } else if (option.name == kOutputOption.syntax.longName) {
        // "--output=" gives an empty value, which counts as no file name.
        const bool named = option.value && !option.value->empty();
        shared.output = named ? std::optional<std::string>(*option.value) : std::nullopt;
        error = named ? "" : option.spelled + " needs a file name";
    } else if (option.name == kHelpOption.syntax.longName) {
        shared.help = true;
    } else if (option.name == kQuietOption.syntax.longName || option.name == kVerboseOption.syntax.longName) {
        // --verbose and --quiet exclude each other and the last one wins; for example, "-vq" ends
        // quiet and not verbose.
        shared.verbose = option.name == kVerboseOption.syntax.longName;
        shared.quiet = !shared.verbose;
    } else {
        // An option that is not shared leaves both `shared` and `error` untouched.
        return false;
    }
    return true;
}

std::string operandCountError(const CommandDoc& command, std::size_t count) {
    // Operands ending in "..." accept any positive count, as in "FILE|DIR...".
    const bool many = command.operands.ends_with("...");
    if (count == 0) {
        // The message mentions directories only when the command's operands name DIR.
        return command.operands.find("DIR") != std::string_view::npos ? "no file or directory given" : "no file given";
    }
    // A command that takes many operands, or exactly one operand, gets an empty message; otherwise
    // extra operands are refused.
    return many || count == 1 ? "" : "one file at a time (batch reads many)";
}

}  // namespace vivezeru5::cli
