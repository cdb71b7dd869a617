// The hodograph beside the diagram: the wind's tip from the ground to 10 km
// above it, its 0-1, 1-3, 3-6 and 6-10 km parts in their own colours, rings
// every 10 m/s, and the Bunkers right and left movers; and the box of the
// forecasters' parameters under it. Both from the companion library's
// calculation on the station's levels.
#pragma once

#include <cstddef>

#include "skewt/svg.h"

namespace vivezeru5::skewt {

// The hodograph of `levelCount` levels as the block holds them in a square
// of side `size` with its top-left corner at (`left`, `top`), then the
// parameters' box under it; `latitude` as the block holds it.
void drawHodographAndParameters(SvgDocument& svg, double left, double top, double size, const float* levels,
                                std::size_t levelCount, float latitude);

}  // namespace vivezeru5::skewt
