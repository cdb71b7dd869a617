// Where the analysis's progress lines go: a function the caller chooses, or
// nowhere.
#pragma once

#include <cstdio>

namespace vivezeru5 {

struct ProgressSink {
    void (*write)(const char* line, void* context) = nullptr;  // nowhere when null
    void* context = nullptr;
};

inline void writeProgress(const ProgressSink& sink, const char* line) {
    if (sink.write != nullptr) {
        sink.write(line, sink.context);
    }
}

// The C library's standard output, as the exported readers write them;
// `written`, when given, is set once a line has been written.
inline ProgressSink standardOutputSink(bool* written = nullptr) {
    return ProgressSink{[](const char* line, void* context) {
                            std::fputs(line, stdout);
                            if (context != nullptr) {
                                *static_cast<bool*>(context) = true;
                            }
                        },
                        written};
}

// After a call that wrote progress lines to standard output: they reach the
// host now, in call order with its own output, even when the host's C
// runtime is not the library's (and so never flushes the library's stdout).
inline void flushProgressLines(bool written) {
    if (written) {
        std::fflush(stdout);
    }
}

}  // namespace vivezeru5
