/*
 * Builds the plain-text usage and help of the tool from the command table. usageText writes
 * "usage: " and then one synopsis for the given command, or one for every command plus the --help
 * | --version line. helpText starts with that usage, then gives either the command list and all
 * options or one command's description and its options, then the notes and the exit status.
 * Options and commands are laid out by appendList, which puts the labels in one column and wraps
 * the texts in the next, and nests items such as the formats under an option. All wrapping goes
 * through appendWrapped, which passes the room left before kWidth to wrappedLines.
 */
#include "command_line/help_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "tables/utf8_text.h"

namespace vivezeru5::cli {
namespace {

constexpr std::size_t kWidth = 76;         // no line of the help is longer
constexpr std::size_t kLabelIndent = 2;    // where a list's labels start
constexpr std::size_t kLongestLabel = 20;  // a longer label has its text on the next line

// Appends `words` from column `column` on, breaking before a word that would
// pass the width and going on at `indent`; ends the line.
void appendWrapped(std::string& out, const std::vector<std::string>& words, std::size_t column, std::size_t indent) {
    // The columns left before kWidth, with 0 for a start at or past it so the unsigned subtraction
    // cannot wrap; for example, from column 7 the room is 69.
    const auto room = [](std::size_t from) { return from < kWidth ? kWidth - from : 0; };
    // The first line gets the room left after `column`, and every later line the room left after
    // `indent`.
    const std::vector<std::string> lines = wrappedLines(words, room(column), room(indent));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // Only lines after the first get a newline and indent, so the first line carries on
            // wherever `out` already ends.
            out += '\n' + std::string(indent, ' ');
        }
        out += lines[i];
    }
    out += '\n';
}

std::string optionLabel(const OptionDoc& option) {
    // Gives "-f, --format FORMAT" when the option has a short form, and "--csv" when it has
    // neither a short form nor a value.
    std::string label = shortForm(option);
    if (!label.empty()) {
        label.append(", ");
    }
    label.append(longForm(option));
    if (!option.valueName.empty()) {
        label.append(" ").append(option.valueName);
    }
    return label;
}

std::string synopsisWord(const std::vector<const OptionDoc*>& group) {
    std::string word = "[";
    for (const OptionDoc* option : group) {
        // A size above 1 means an option follows "[" already, so options in a group are joined as
        // "[--csv|--json|--jsonl]".
        word.append(word.size() > 1 ? "|" : "").append(longForm(*option));
        if (!option->valueName.empty()) {
            word.append(" ").append(option->valueName);
        }
    }
    return word.append("]");
}

void appendSynopsis(std::string& out, const CommandDoc& command, std::size_t column) {
    // For example "vivezeru5 show"; its length decides the indent of any wrapped synopsis lines.
    const std::string head = std::string(kToolName) + " " + std::string(command.name);
    std::vector<std::string> words{head};
    for (const auto& group : synopsisGroups(command)) {
        words.push_back(synopsisWord(group));
    }
    words.emplace_back(command.operands);
    // Wrapped lines line up after the command name: at column 7 with the 14-character head
    // "vivezeru5 show", they go on at column 22.
    appendWrapped(out, words, column, column + head.size() + 1);
}

struct ListItem {
    std::string label;
    std::string text;
    std::vector<ListItem> below;  // a list under the text, indented further
};

// Labels in one column from `indent` on, their texts wrapped in the next.
void appendList(std::string& out, const std::vector<ListItem>& items, std::size_t indent) {
    // A label longer than kLongestLabel gets a line of its own, so it does not widen the column.
    std::size_t labelWidth = 0;
    for (const ListItem& item : items) {
        if (item.label.size() <= kLongestLabel) {
            labelWidth = std::max(labelWidth, item.label.size());
        }
    }
    // Two spaces separate labels from texts; at indent 2 with a widest label of 19, the texts
    // start at column 23.
    const std::size_t textColumn = indent + labelWidth + 2;
    for (const ListItem& item : items) {
        out.append(indent, ' ').append(item.label);
        if (item.label.size() > kLongestLabel) {
            // The long label ends its own line, and the text starts on the next line at the text
            // column.
            out.append("\n").append(textColumn, ' ');
        } else {
            // Each label here is no longer than labelWidth, so the padding is never negative; a
            // 5-character label at indent 2 with text column 23 gets 16 spaces.
            out.append(textColumn - indent - item.label.size(), ' ');
        }
        appendWrapped(out, wordsOf(item.text), textColumn, textColumn);
        // Nested items go two columns past the parent's text; when `below` is empty, the call
        // writes nothing.
        appendList(out, item.below, textColumn + 2);
    }
}

std::vector<ListItem> formatItems() {
    std::vector<ListItem> items;
    for (const FormatTraits* format : formatChoices()) {
        // The label is the format's option name, and the text is its description with the reader
        // name in parentheses.
        items.push_back({format->optionName, std::string(format->description) + " (" + format->readerName + ")", {}});
    }
    return items;
}

void appendOptions(std::string& out, std::span<const OptionDoc* const> options) {
    std::vector<ListItem> items;
    for (const OptionDoc* option : options) {
        // Hidden options, such as the manual's --man, are not listed.
        if (!option->hidden) {
            items.push_back({optionLabel(*option), std::string(option->help),
                             option->listsFormats ? formatItems() : std::vector<ListItem>{}});
        }
    }
    out.append("options:\n");
    appendList(out, items, kLabelIndent);
}

void appendParagraph(std::string& out, std::string_view text) {
    out += '\n';
    appendWrapped(out, wordsOf(text), 0, 0);
}

void appendExitStatus(std::string& out, std::string_view status) {
    out += '\n';
    appendWrapped(out, wordsOf("exit status: " + std::string(status)), 0, 0);
}

}  // namespace

std::string usageText(const CommandDoc* command) {
    std::string out = "usage: ";
    // The length of "usage: ", so that later synopses line up under the first.
    constexpr std::size_t kColumn = 7;  // after "usage: "
    if (command != nullptr) {
        appendSynopsis(out, *command, kColumn);
        return out;
    }
    for (const CommandDoc& each : commands()) {
        // The first synopsis follows "usage: " on the same line, and each later one starts with 7
        // spaces.
        if (out.size() > kColumn) {
            out += std::string(kColumn, ' ');
        }
        appendSynopsis(out, each, kColumn);
    }
    out.append(kColumn, ' ').append(kToolName).append(" ").append(longForm(kHelpOption)).append(" | ");
    out.append(longForm(kVersionOption)).append("\n");
    return out;
}

std::string helpText(const CommandDoc* command) {
    // A blank line separates the usage from the rest of the help.
    std::string out = usageText(command) + '\n';
    if (command == nullptr) {
        out += std::string(kToolDescription) + "\n\ncommands:\n";
        std::vector<ListItem> items;
        for (const CommandDoc& each : commands()) {
            items.push_back(
                {std::string(each.name).append(" ").append(each.operands), std::string(each.description), {}});
        }
        appendList(out, items, kLabelIndent);
        out += '\n';
        appendOptions(out, allOptions());
    } else {
        appendWrapped(out, wordsOf(std::string(command->name) + ": " + std::string(command->description)), 0, 0);
        out += '\n';
        appendOptions(out, optionsOf(*command));
    }
    for (const Note& note : notes()) {
        // The tool's help prints every note, and a command's help prints only the notes marked
        // forEveryCommand.
        if (command == nullptr || note.forEveryCommand) {
            appendParagraph(out, note.text);
        }
    }
    // A command with its own exit status text uses it; otherwise the tool's kExitStatus is used.
    const bool ownStatus = command != nullptr && !command->exitStatus.empty();
    appendExitStatus(out, ownStatus ? command->exitStatus : kExitStatus);
    return out;
}

}  // namespace vivezeru5::cli
