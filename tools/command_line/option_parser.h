// Command-line options read the way getopt_long reads them: an option with a
// value takes it as "-j2", "-j 2", "--jobs=2" or "--jobs 2"; flags bundle
// ("-qv", "-vj2"); "--" ends the options; "-" and every word not starting
// with "-" are operands, wherever they stand.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vivezeru5::cli {

struct OptionSyntax {
    char shortName;             // '\0': the option has no one-letter form
    std::string_view longName;  // without the leading "--"; names the option
    bool takesValue;
};

struct ParsedOption {
    std::string_view name;                  // the long name of its syntax
    std::string spelled;                    // as given, "-j" or "--jobs", for messages
    std::optional<std::string_view> value;  // an option with a value: none when the arguments ended first
};

struct ParsedArguments {
    std::vector<ParsedOption> options;  // in the order given
    std::vector<std::string_view> operands;
    std::string error;  // an unknown option, or a value given to a flag; empty when none
};

ParsedArguments parseArguments(std::span<char* const> arguments, std::span<const OptionSyntax> syntaxes);

}  // namespace vivezeru5::cli
