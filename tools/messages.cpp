#include "messages.h"

#include <cstdio>

#include "help_text.h"

namespace vivezeru5::cli {

int usageError(std::string_view message, const CommandDoc* command) {
    std::fprintf(stderr, "vivezeru5: %.*s\n%s", static_cast<int>(message.size()), message.data(),
                 usageText(command).c_str());
    return kExitUsage;
}

void reportAbout(std::string_view path, std::string_view message) {
    std::fprintf(stderr, "vivezeru5: %.*s: %.*s\n", static_cast<int>(path.size()), path.data(),
                 static_cast<int>(message.size()), message.data());
}

void reportProblems(const FileReading& reading) {
    for (const std::string& problem : reading.problems) {
        reportAbout(reading.path, problem);
    }
}

}  // namespace vivezeru5::cli
