#include "program_start.h"

#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace vivezeru5::cli {
namespace {

#if defined(_WIN32)
// A UTF-16 argument as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromWide(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return "";
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating NUL
    return utf8;
}

bool isConsole(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }
#endif

}  // namespace

#if defined(_WIN32)
ProgramStart::ProgramStart(int argc, wchar_t** argv) {
    for (int i = 0; i < argc; ++i) {
        arguments_.push_back(utf8FromWide(argv[i]));
    }
    // LF, not CR LF, in the tool's output wherever it goes, as on other systems.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (isConsole(stdout) || isConsole(stderr)) {
        consoleCodePage_ = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
#else
ProgramStart::ProgramStart(int argc, char** argv) {
    arguments_.assign(argv, argv + argc);
#endif
    for (std::string& argument : arguments_) {
        pointers_.push_back(argument.data());
    }
    pointers_.push_back(nullptr);
}

ProgramStart::~ProgramStart() {
    std::fflush(stdout);
    std::fflush(stderr);
#if defined(_WIN32)
    if (consoleCodePage_ != 0) {
        SetConsoleOutputCP(consoleCodePage_);
    }
#endif
}

}  // namespace vivezeru5::cli
