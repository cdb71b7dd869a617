// The shape of each format's blocks and the walk over a block's stations,
// for the C API (vivezeru5_format_shape, vivezeru5_block_stations) and the
// reading's own station views.
#pragma once

#include <cstddef>
#include <vector>

#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {

// The shape of a format's blocks, or false for a number that names none.
bool formatShape(int format, vivezeru5_format_shape& shape);

struct BlockStationWalk {
    int fit = VIVEZERU5_BLOCK_WHOLE;  // a vivezeru5_block_fit
    std::vector<vivezeru5_station_view> stations;
};

// The stations of the `length` floats at `block`, a block of the shape
// given, as far as they fit.
BlockStationWalk walkBlock(const float* block, std::size_t length, const vivezeru5_format_shape& shape);

}  // namespace vivezeru5
