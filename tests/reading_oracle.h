// The library's four readers held to the straightforward implementation
// (tests/witness/straightforward), which reads each file with the C library's
// formatted input and analyses each station step by step: every float of the
// block, derived values included, bit for bit, the block's length, and the
// analysing readers' progress lines where a check captures them.
//
// Used by the fuzzers, the hostile-file, memory and thread tests and the
// valgrind driver.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "straightforward/readers.h"

namespace vivezeru5::oracle {

using Reader = straightforward::Reader;

inline constexpr Reader kAllReaders[] = {Reader::Type5, Reader::Rozedu, Reader::Type5Plain, Reader::Surface};

const char* nameOf(Reader reader);

// Calls the library's reader on `path`. With `quiet`, the analysing readers'
// progress lines on standard output are discarded (not safe while other
// threads write to standard output).
float* callReader(Reader reader, const char* path, bool quiet);

// The library's reader on `path` with what it wrote to standard output
// (through a scratch file; not safe while other threads write to it).
struct LibraryReading {
    float* block = nullptr;  // the caller frees it
    std::string progress;
};
LibraryReading callReaderCapturingProgress(Reader reader, const char* path);

// The straightforward implementation's reading of a file.
class Witness {
public:
    Witness(Reader reader, const char* path);
    ~Witness() { std::free(block_); }
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;

    Reader reader() const { return reader_; }
    const float* block() const { return block_; }  // null where the reader must return NULL
    std::int64_t floats() const { return floats_; }
    const std::string& progress() const { return progress_; }

private:
    Reader reader_;
    float* block_ = nullptr;
    std::int64_t floats_ = 0;
    std::string progress_;
};

// Compares the library's `block` with the witness float by float, bit for
// bit, over the witness's length, and checks with glibc that the allocation
// holds that length and less than a page more (exactly that length under
// valgrind and the sanitizers); with `progress`, compares the progress lines
// too. Empty when they agree, else the first difference, floats in hexadecimal.
std::string checkBlock(const float* block, const Witness& witness, const std::string* progress = nullptr);

// Reads `path` with the library and with the straightforward implementation
// and compares the two, the progress lines too `withProgress` (else they are
// discarded): empty when they agree.
std::string checkReading(Reader reader, const char* path, bool withProgress);

// The number of floats a block holds, from its own header where the layout
// says so; for the surface reader, which does not record it, -1.
std::int64_t blockSizeFromHeader(Reader reader, const float* block);

}  // namespace vivezeru5::oracle
