// Views of the float blocks the readers return, as the companion library
// walks them (vivezeru5::walk_block). The views point into the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reading/file_formats.h"

namespace vivezeru5::cli {

struct ObservationTime {
    float year;
    float month;
    float day;
    float hour;
};

struct SoundingStationView {
    std::size_t position;  // the sounding's place in its file, from 0
    float id;
    float longitude;
    float latitude;
    float elevation;
    std::size_t levelCount;
    const float* levels;   // levelCount rows of the level values (value_count(ValueGroup::level) each)
    const float* derived;  // the derived values, or null when the block carries none
    std::optional<std::int64_t> fileId = std::nullopt;  // the id as the file writes it, when the companion says
};

struct SurfaceStationView {
    const float* values;                                // the report's values (ValueGroup::surface), numbered from 1
    std::size_t position;                               // the report's place in its file, from 0
    std::optional<std::int64_t> fileId = std::nullopt;  // the id as the file writes it, when the companion says
};

struct BlockView {
    std::size_t length = 0;  // floats of the block its header accounts for
    ObservationTime time{};
    std::size_t stationCount = 0;  // as the block states it
    std::vector<SoundingStationView> soundings;
    std::vector<SurfaceStationView> surfaces;
    std::string problem;  // empty when the block is consistent with its layout
};

// Walks the `length` floats of the block a reader of `format` returned.
BlockView viewBlock(const float* block, std::size_t length, FileFormat format);

}  // namespace vivezeru5::cli
