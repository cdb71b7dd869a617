// The floor a reader is measured against: the least any reader of a file
// must do. It reads the file in large pieces, looks at every byte once
// (counting the line ends, so that no byte goes unread) and writes every
// float of a block as large as the reader's.
#pragma once

#include <cstddef>

namespace vivezeru5::bench {

// A malloc'ed block of `blockFloats` floats (at least 1), each written, the
// first holding the number of line ends of the file at `path`; null when the
// file cannot be read or the block allocated.
float* touchEveryByte(const char* path, std::size_t blockFloats);

}  // namespace vivezeru5::bench
