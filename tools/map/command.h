// The command `vivezeru5 map`: draws the stations of one or more files as a
// map in SVG (its options: the command table).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command_line/command_run.h"
#include "command_line/shared_options.h"
#include "map/map_options.h"
#include "platform/output_stream.h"

namespace vivezeru5::map {

// Draws the stations of the files at `paths` into `out`; returns the exit
// status: 0 drawn, 3 drawn but a file was read with problems or could not be
// read, 1 nothing to draw (nothing written).
int drawMapCommand(const std::vector<std::string>& paths, const cli::SharedOptions& shared, const MapOptions& options,
                   cli::OutputStream& out);

// The command for the command table.
std::unique_ptr<cli::CommandRun> startMap();

}  // namespace vivezeru5::map
