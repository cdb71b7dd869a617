// The C API's shape of a block: where a format's values stand, and each station of a block.

#include "companion/block_shape.h"
#include "companion/reading_api_boundary.h"
#include "vivezeru5/vivezeru5_reading.h"

using namespace vivezeru5;

extern "C" {

int vivezeru5_get_format_shape(int format, vivezeru5_format_shape* shape) {
    vivezeru5_format_shape found{};
    if (shape == nullptr || !formatShape(format, found)) {
        return 0;
    }
    *shape = found;
    return 1;
}

int vivezeru5_block_stations(const float* block, size_t length, int format, vivezeru5_station_view* views,
                             size_t capacity, size_t* count) {
    if (count != nullptr) {
        *count = 0;
    }
    vivezeru5_format_shape shape{};
    if (!formatShape(format, shape)) {
        return -1;
    }
    return withinBoundary(
        [&] {
            const BlockStationWalk walk = walkBlock(block, length, shape);
            for (std::size_t k = 0; k < walk.stations.size() && k < capacity && views != nullptr; ++k) {
                views[k] = walk.stations[k];
            }
            if (count != nullptr) {
                *count = walk.stations.size();
            }
            return walk.fit;
        },
        static_cast<int>(VIVEZERU5_BLOCK_NO_HEADER));
}

const char* vivezeru5_block_fit_text(int fit) {
    switch (fit) {
        case VIVEZERU5_BLOCK_WHOLE:
            return "";
        case VIVEZERU5_BLOCK_NO_HEADER:
            return "the block is shorter than its header";
        case VIVEZERU5_BLOCK_BAD_COUNT:
            return "the block's station count is not a count";
        case VIVEZERU5_BLOCK_STATION_CUT:
            return "a station does not fit the block";
        case VIVEZERU5_BLOCK_NO_TERMINATOR:
            return "no terminator after the last station";
    }
    return nullptr;
}

}  // extern "C"
