/*
 * Parses command-line words against a table of OptionSyntax in one pass. A Words cursor lets an
 * option that takes a value consume the following word. parseArguments sorts each word into an
 * operand, "--", a long option or a short option. parseLong and parseShort look up the syntax and
 * record the long name, the spelling and any value. They set parsed.error for an unknown option or
 * a value given to a flag. The loop stops at the first error, and a missing value is recorded as
 * an empty optional rather than an error.
 */
#include "command_line/option_parser.h"

#include <algorithm>

namespace vivezeru5::cli {
namespace {

const OptionSyntax* longSyntax(std::span<const OptionSyntax> syntaxes, std::string_view name) {
    const auto found = std::find_if(syntaxes.begin(), syntaxes.end(),
                                    [&](const OptionSyntax& syntax) { return syntax.longName == name; });
    // The result is null when no syntax matches; otherwise it points into `syntaxes` and stays
    // valid only as long as that storage does.
    return found == syntaxes.end() ? nullptr : &*found;
}

const OptionSyntax* shortSyntax(std::span<const OptionSyntax> syntaxes, char name) {
    const auto found = std::find_if(syntaxes.begin(), syntaxes.end(), [&](const OptionSyntax& syntax) {
        // The '\0' check means options without a one-letter form never match, even for a '\0'
        // character in the word.
        return syntax.shortName != '\0' && syntax.shortName == name;
    });
    return found == syntaxes.end() ? nullptr : &*found;
}

// Reads the words as a cursor: an option with a value may take the next one.
class Words {
public:
    explicit Words(std::span<char* const> words) : words_(words) {}

    bool done() const { return next_ >= words_.size(); }
    // Callers must check done() first, because take() does not check bounds.
    std::string_view take() { return words_[next_++]; }
    std::optional<std::string_view> takeValue() {
        // An empty optional means the words ran out, for example "--jobs" as the last argument.
        return done() ? std::nullopt : std::optional<std::string_view>(take());
    }

private:
    std::span<char* const> words_;
    std::size_t next_ = 0;
};

// "--name", "--name=value" or "--name value".
void parseLong(std::string_view word, Words& words, std::span<const OptionSyntax> syntaxes, ParsedArguments& parsed) {
    const std::size_t equals = word.find('=');
    // The name lies between "--" and any '='; for "--jobs=2", equals is 6 and substr(2, 4) gives
    // "jobs".
    const std::string_view name =
        word.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
    const OptionSyntax* syntax = longSyntax(syntaxes, name);
    const std::string spelled = "--" + std::string(name);
    if (syntax == nullptr) {
        parsed.error = "unknown option '" + spelled + "'";
        return;
    }
    if (!syntax->takesValue) {
        // "--csv=x" is an error rather than a silently ignored value.
        if (equals != std::string_view::npos) {
            parsed.error = spelled + " takes no value";
            return;
        }
        parsed.options.push_back({syntax->longName, spelled, std::nullopt});
        return;
    }
    // A value after '=' is taken even when empty ("--output="); otherwise the next word is taken
    // whatever it is, even one starting with '-'.
    const auto value = equals != std::string_view::npos ? std::optional(word.substr(equals + 1)) : words.takeValue();
    parsed.options.push_back({syntax->longName, spelled, value});
}

// "-x", "-xy" (flags bundled), "-jVALUE" or "-j VALUE".
void parseShort(std::string_view word, Words& words, std::span<const OptionSyntax> syntaxes, ParsedArguments& parsed) {
    // Every character after the '-' is a short option, so in "-vj2", v is a flag and j takes "2".
    for (std::size_t at = 1; at < word.size(); ++at) {
        const OptionSyntax* syntax = shortSyntax(syntaxes, word[at]);
        const std::string spelled = std::string("-") + word[at];
        if (syntax == nullptr) {
            parsed.error = "unknown option '" + spelled + "'";
            return;
        }
        if (syntax->takesValue) {
            // The rest of the word is the value when anything follows the letter; otherwise the
            // next word is the value.
            const auto value = at + 1 < word.size() ? std::optional(word.substr(at + 1)) : words.takeValue();
            parsed.options.push_back({syntax->longName, spelled, value});
            // The value used up the rest of the word, so no more letters are read as options.
            return;
        }
        parsed.options.push_back({syntax->longName, spelled, std::nullopt});
    }
}

}  // namespace

ParsedArguments parseArguments(std::span<char* const> arguments, std::span<const OptionSyntax> syntaxes) {
    ParsedArguments parsed;
    Words words(arguments);
    bool onlyOperands = false;
    while (!words.done() && parsed.error.empty()) {
        const std::string_view word = words.take();
        // A word shorter than 2, such as "-", or one not starting with '-' is an operand, and
        // after "--" every word is.
        if (onlyOperands || word.size() < 2 || word[0] != '-') {
            parsed.operands.push_back(word);
        } else if (word == "--") {
            onlyOperands = true;
        } else if (word.starts_with("--")) {
            parseLong(word, words, syntaxes, parsed);
        } else {
            parseShort(word, words, syntaxes, parsed);
        }
    }
    return parsed;
}

}  // namespace vivezeru5::cli
