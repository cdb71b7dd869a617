// What the tool sets up before a command runs, so that it behaves alike on
// every system: its arguments as UTF-8 text, standard output and standard
// error written byte for byte (a line ends in LF wherever it goes), and on a
// Windows console UTF-8 shown as the characters it encodes.
#pragma once

#include <string>
#include <vector>

namespace vivezeru5::cli {

class ProgramStart {
public:
#if defined(_WIN32)
    // The UTF-16 arguments of wmain.
    ProgramStart(int argc, wchar_t** argv);
#else
    ProgramStart(int argc, char** argv);
#endif
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    int argc() const { return static_cast<int>(arguments_.size()); }
    // argv[0] .. argv[argc - 1] as UTF-8, then a null pointer.
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    unsigned consoleCodePage_ = 0;  // the console's output code page before, to be given back (Windows)
};

}  // namespace vivezeru5::cli
