// The box beside the diagram that lists a station's derived values, each
// with its quality flag, and says what the flags shown mean.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "skewt/svg.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::skewt {

// The derived values shown: the block's, then the parcel indices (cli::derivedValueName).
inline constexpr int kDerivedCount = derived_value_count + parcel_index_count;

// The quality flag of a derived value: its name (empty for none), and
// whether the value then means nothing (drawn greyed) rather than carrying a
// caveat.
struct ShownFlag {
    std::string name;
    bool meaningless = false;
};

// One flag per derived value, in slot order.
using DerivedFlags = std::array<ShownFlag, kDerivedCount>;

// What a flag shown in the box means.
struct FlagNote {
    std::string flag;
    std::string meaning;
};

// Draws the box with its top-left corner at (`left`, `top`). `derived` is the
// station's derived values, or null for a format the library does not analyse;
// `notes` explain the flags that occur in `flags`.
void drawValuesBox(SvgDocument& svg, double left, double top, const float* derived, const DerivedFlags& flags,
                   const std::vector<FlagNote>& notes);

}  // namespace vivezeru5::skewt
