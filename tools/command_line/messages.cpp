/*
 * Writes the tool's diagnostics to standard error, each line prefixed with the tool name, and adds
 * the usage text for usage errors.
 */
#include "command_line/messages.h"

#include <cstdio>
#include <string>

#include "command_line/help_text.h"

namespace vivezeru5::cli {

void reportMessage(std::string_view message) {
    // The precision argument bounds the output, because a string_view need not end in a null
    // character.
    std::fprintf(stderr, "vivezeru5: %.*s\n", static_cast<int>(message.size()), message.data());
}

int usageError(std::string_view message, const CommandDoc* command) {
    reportMessage(message);
    // The usage text follows the message, and the function returns kExitUsage so the caller can
    // exit with it directly.
    std::fputs(usageText(command).c_str(), stderr);
    return kExitUsage;
}

void reportAbout(std::string_view path, std::string_view message) {
    reportMessage(std::string(path) + ": " + std::string(message));
}

void reportProblems(const FileContents& reading) {
    for (const std::string& problem : reading.problems) {
        reportAbout(reading.path, problem);
    }
}

}  // namespace vivezeru5::cli
