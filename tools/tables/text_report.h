// The readable table that `vivezeru5 show` prints for one file.
#pragma once

#include "platform/output_stream.h"
#include "reading/file_reading.h"

namespace vivezeru5::cli {

// The file, its format and time, then per station its id, position, elevation,
// level table and, for the analysed formats, the derived values; a flagged
// value carries a mark, and a footnote under the station says why; with
// `withParameters`, each sounding's forecasters' parameters after them.
void printTextReport(OutputStream& out, const FileContents& reading, bool withParameters = false);

// The block itself, one float a line (%.9g), as far as the block's header
// says it reaches.
void printBlock(OutputStream& out, const FileContents& reading);

}  // namespace vivezeru5::cli
