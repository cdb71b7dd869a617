// The edge between the library and its host: nothing thrown inside a reader
// call reaches the host, whose only news of a failure is a null block, and
// the host's floating-point settings neither reach the method nor change.
#pragma once

#include "readers/data_source.h"
#include "readers/method_floating_point.h"
#include "readers/reading_report.h"

namespace vivezeru5 {

// Runs `read` in the method's floating-point environment and returns its
// block; null if anything is thrown. Whatever the call holds (file, station
// list, block under construction) is owned by objects that release it as the
// exception passes. The caller's floating-point settings and flags are given
// back on every path.
template <typename Read>
float* readWithinBoundary(Read read) noexcept {
    const MethodFloatingPointScope environment;
    try {
        return read();
    } catch (...) {
        return nullptr;
    }
}

// An exported reader's call: `reader` on the host's path as it stands (the
// C library's fopen, so on Windows the system code page), within the
// boundary; progress lines written on the way are flushed before it returns.
inline float* readForHost(float* (*reader)(const DataSource&, const ReadingContext&), const char* path) noexcept {
    bool written = false;
    float* const block =
        readWithinBoundary([&] { return reader(DataSource::hostPath(path), exportedReaderContext(&written)); });
    flushProgressLines(written);
    return block;
}

}  // namespace vivezeru5
