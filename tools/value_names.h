// The names the companion library gives the values of a block
// (vivezeru5_get_value_name): keys of tables and JSON, units and labels.
#pragma once

#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5::cli {

// Value `index` of `group` (enum vivezeru5_value_group).
inline vivezeru5_value_name valueName(int group, int index) {
    vivezeru5_value_name name{"", "", "", "", 0};
    vivezeru5_get_value_name(group, index, &name);
    return name;
}

// The number of values of `group`.
inline int valueCount(int group) { return vivezeru5_value_count(group); }

}  // namespace vivezeru5::cli
