// What a file that holds no station data is, when its first bytes tell:
// UTF-16 text (a byte-order mark, or ASCII text with every other byte NUL)
// or a compressed file (gzip, bzip2, xz, zstd), so that a reader can be told
// why the file was not recognised and what to do.
#pragma once

#include <cstddef>

#include "readers/data_source.h"

namespace vivezeru5 {

// A vivezeru5_foreign for the first `size` bytes of an input.
int foreignKindOfHead(const unsigned char* head, std::size_t size);

// The same for the input `source` opens (VIVEZERU5_NOT_FOREIGN when it
// cannot be opened).
int foreignKindOf(const DataSource& source);

// The sentence of a vivezeru5_foreign: "UTF-16 text: save it as UTF-8", ...;
// "" for VIVEZERU5_NOT_FOREIGN, null for a number that names none.
const char* foreignText(int kind);

// Why a host passes over an input that holds no station data: the sentence
// of its kind, or, for VIVEZERU5_NOT_FOREIGN (the first bytes tell nothing
// more), that no format was recognised; null for a number that names none.
const char* noStationDataText(int kind);

}  // namespace vivezeru5
