// The command `vivezeru5 skewt`: draws one station of a sounding file as a
// skew-T log-p diagram in SVG (its options: the command table).
#pragma once

#include <memory>
#include <string>

#include "command_line/command_run.h"
#include "command_line/shared_options.h"
#include "platform/output_stream.h"
#include "skewt/skewt_options.h"

namespace vivezeru5::skewt {

// Draws the station `shared` chooses of the file at `path` into `out` as
// `options` ask; returns the exit status: 0 drawn, 3 drawn from a file read
// with problems, 1 the file or station cannot be drawn (nothing written).
int drawSkewT(const std::string& path, const cli::SharedOptions& shared, const SkewTOptions& options,
              cli::OutputStream& out);

// The command for the command table.
std::unique_ptr<cli::CommandRun> startSkewT();

}  // namespace vivezeru5::skewt
