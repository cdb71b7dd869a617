#include "option_parser.h"

#include <algorithm>

namespace vivezeru5::cli {
namespace {

const OptionSpec* longSpec(std::span<const OptionSpec> specs, std::string_view name) {
    const auto found = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& spec) {
        return spec.longName == name;
    });
    return found == specs.end() ? nullptr : &*found;
}

const OptionSpec* shortSpec(std::span<const OptionSpec> specs, char name) {
    const auto found = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& spec) {
        return spec.shortName != '\0' && spec.shortName == name;
    });
    return found == specs.end() ? nullptr : &*found;
}

// Reads the words as a cursor: an option with a value may take the next one.
class Words {
public:
    explicit Words(std::span<char* const> words) : words_(words) {}

    bool done() const { return next_ >= words_.size(); }
    std::string_view take() { return words_[next_++]; }
    std::optional<std::string_view> takeValue() {
        return done() ? std::nullopt : std::optional<std::string_view>(take());
    }

private:
    std::span<char* const> words_;
    std::size_t next_ = 0;
};

// "--name", "--name=value" or "--name value".
void parseLong(std::string_view word, Words& words, std::span<const OptionSpec> specs, ParsedArguments& parsed) {
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
    const OptionSpec* spec = longSpec(specs, name);
    const std::string spelled = "--" + std::string(name);
    if (spec == nullptr) {
        parsed.error = "unknown option '" + spelled + "'";
        return;
    }
    if (!spec->takesValue) {
        if (equals != std::string_view::npos) {
            parsed.error = spelled + " takes no value";
            return;
        }
        parsed.options.push_back({spec->longName, spelled, std::nullopt});
        return;
    }
    const auto value = equals != std::string_view::npos ? std::optional(word.substr(equals + 1)) : words.takeValue();
    parsed.options.push_back({spec->longName, spelled, value});
}

// "-x", "-xy" (flags bundled), "-jVALUE" or "-j VALUE".
void parseShort(std::string_view word, Words& words, std::span<const OptionSpec> specs, ParsedArguments& parsed) {
    for (std::size_t at = 1; at < word.size(); ++at) {
        const OptionSpec* spec = shortSpec(specs, word[at]);
        const std::string spelled = std::string("-") + word[at];
        if (spec == nullptr) {
            parsed.error = "unknown option '" + spelled + "'";
            return;
        }
        if (spec->takesValue) {
            const auto value = at + 1 < word.size() ? std::optional(word.substr(at + 1)) : words.takeValue();
            parsed.options.push_back({spec->longName, spelled, value});
            return;
        }
        parsed.options.push_back({spec->longName, spelled, std::nullopt});
    }
}

}  // namespace

ParsedArguments parseArguments(std::span<char* const> arguments, std::span<const OptionSpec> specs) {
    ParsedArguments parsed;
    Words words(arguments);
    bool onlyOperands = false;
    while (!words.done() && parsed.error.empty()) {
        const std::string_view word = words.take();
        if (onlyOperands || word.size() < 2 || word[0] != '-') {
            parsed.operands.push_back(word);
        } else if (word == "--") {
            onlyOperands = true;
        } else if (word.starts_with("--")) {
            parseLong(word, words, specs, parsed);
        } else {
            parseShort(word, words, specs, parsed);
        }
    }
    return parsed;
}

}  // namespace vivezeru5::cli
