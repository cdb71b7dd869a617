/*
 * Writes the manual page as roff source with the man macros, built from the command table. It puts
 * the title header first, then NAME, SYNOPSIS, DESCRIPTION, COMMANDS, OPTIONS, one section per
 * note, EXIT STATUS and EXAMPLES. All table text goes through escaped, so backslashes and minus
 * signs print as written. Text that stands on a line of its own goes through textLine, which also
 * guards a leading dot or apostrophe. bold and italic wrap escaped text in a font change and end
 * back in roman.
 */
#include "command_line/man_page.h"

#include <string>

#include "command_line/command_table.h"

namespace vivezeru5::cli {
namespace {

// Text as roff sets it: a backslash and a minus written out, a line that
// would start with a control character guarded.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            // roff reads a backslash as the start of an escape, and \e prints a literal backslash.
            out += "\\e";
        } else if (c == '-') {
            // \- prints a true minus sign rather than a hyphen, so option names read off the page
            // match what is typed.
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

std::string textLine(std::string_view text) {
    const std::string line = escaped(text);
    // roff treats a line starting with '.' or '\'' as a control line; the zero-width \& in front
    // makes it print as text.
    const bool control = !line.empty() && (line.front() == '.' || line.front() == '\'');
    return (control ? "\\&" : "") + line + '\n';
}

std::string bold(std::string_view text) { return "\\fB" + escaped(text) + "\\fR"; }
std::string italic(std::string_view text) { return "\\fI" + escaped(text) + "\\fR"; }

std::string optionTag(const OptionDoc& option) {
    std::string tag;
    // A short name of '\0' means the option has no one-letter form, so only the bold long form is
    // written.
    if (option.syntax.shortName != '\0') {
        tag.append(bold(shortForm(option))).append(", ");
    }
    tag.append(bold(longForm(option)));
    if (!option.valueName.empty()) {
        tag.append(" ").append(italic(option.valueName));
    }
    return tag;
}

// "[--format FORMAT]", "[--csv|--json]": one unbreakable word.
std::string synopsisWord(const std::vector<const OptionDoc*>& group) {
    std::string word = "[";
    for (const OptionDoc* option : group) {
        word.append(word.size() > 1 ? "|" : "").append(bold(longForm(*option)));
        if (!option->valueName.empty()) {
            word.append("\\ ").append(italic(option->valueName));
        }
    }
    return word.append("]");
}

void appendSynopsis(std::string& out) {
    out.append(".SH SYNOPSIS\n");
    for (const CommandDoc& command : commands()) {
        // Each synopsis is a .HP hanging paragraph, so its wrapped lines are indented under the
        // first.
        out.append(".HP\n").append(bold(kToolName)).append(" ").append(bold(command.name));
        for (const auto& group : synopsisGroups(command)) {
            out.append(" ").append(synopsisWord(group));
        }
        out.append(" ").append(italic(command.operands)).append("\n");
    }
    out.append(".HP\n").append(bold(kToolName)).append(" ").append(bold(longForm(kHelpOption))).append(" | ");
    out.append(bold(longForm(kVersionOption))).append("\n");
}

void appendCommands(std::string& out) {
    out += ".SH COMMANDS\n";
    for (const CommandDoc& command : commands()) {
        out += ".TP\n" + bold(command.name) + " " + italic(command.operands) + '\n' + textLine(command.description);
    }
}

void appendFormats(std::string& out) {
    // .RS and .RE indent the format list under the option that lists it.
    out += ".RS\n";
    for (const FormatTraits* format : formatChoices()) {
        // .TP 13 gives each format tag a 13-character indent before its text.
        out += ".TP 13\n" + bold(format->optionName) + '\n' +
               textLine(std::string(format->description) + " (" + format->readerName + ")");
    }
    out += ".RE\n";
}

void appendOptions(std::string& out) {
    out += ".SH OPTIONS\n";
    for (const OptionDoc* option : allOptions()) {
        out += ".TP\n" + optionTag(*option) + '\n' + textLine(option->help);
        if (option->listsFormats) {
            appendFormats(out);
        }
    }
}

void appendExitStatus(std::string& out) {
    out += ".SH EXIT STATUS\n" + textLine(kExitStatus);
    for (const CommandDoc& command : commands()) {
        if (!command.exitStatus.empty()) {
            out += ".PP\n" + bold(command.name) + ": " + escaped(command.exitStatus) + '\n';
        }
    }
}

// Each example: what it does, then the command line as it is typed.
void appendExamples(std::string& out) {
    out += ".SH EXAMPLES\n";
    for (const Example& example : examples()) {
        // .nf turns filling off, so the command line is printed exactly as it is typed; .fi turns
        // filling back on.
        out += ".PP\n" + textLine(std::string(example.what) + ":") + ".RS\n.nf\n" + textLine(example.commandLine) +
               ".fi\n.RE\n";
    }
}

}  // namespace

std::string manualPage(std::string_view version) {
    // The .TH fields are the title, section 1, an empty date, and the tool name with the version,
    // under "User Commands".
    std::string out = ".TH " + escaped("VIVEZERU5") + " 1 \"\" \"" +
                      escaped(std::string(kToolName) + " " + std::string(version)) + "\" \"User Commands\"\n";
    out += ".nh\n.ad l\n";  // option names are neither hyphenated nor stretched
    out += ".SH NAME\n" + escaped(kToolName) + " \\- " + escaped(kToolPurpose) + '\n';
    appendSynopsis(out);
    out += ".SH DESCRIPTION\n" + textLine(kToolDescription);
    appendCommands(out);
    appendOptions(out);
    for (const Note& note : notes()) {
        out += ".SH " + escaped(note.title) + '\n' + textLine(note.text);
    }
    appendExitStatus(out);
    appendExamples(out);
    return out;
}

}  // namespace vivezeru5::cli
