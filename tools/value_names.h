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

// The derived values the tool shows of an analysed station: the block's
// (VIVEZERU5_DERIVED_VALUES) in slot order, then the library's parcel
// indices (VIVEZERU5_PARCEL_INDEX_VALUES), which no block holds.
inline int derivedValueCount() {
    return valueCount(VIVEZERU5_DERIVED_VALUES) + valueCount(VIVEZERU5_PARCEL_INDEX_VALUES);
}

inline vivezeru5_value_name derivedValueName(int index) {
    const int inBlock = valueCount(VIVEZERU5_DERIVED_VALUES);
    return index < inBlock ? valueName(VIVEZERU5_DERIVED_VALUES, index)
                           : valueName(VIVEZERU5_PARCEL_INDEX_VALUES, index - inBlock);
}

// The keys of the values the tool places itself, as the library names them.
inline constexpr const char* kStationIdKey = "station_id";
inline constexpr const char* kLongitudeKey = "lon";
inline constexpr const char* kLatitudeKey = "lat";
inline constexpr const char* kElevationKey = "elevation";
inline constexpr const char* kLevelCountKey = "level_count";

// Where a station's position values stand among the values of `group`
// (VIVEZERU5_STATION_VALUES or VIVEZERU5_SURFACE_VALUES), found by their keys.
struct PositionIndexes {
    int id;
    int longitude;
    int latitude;
    int elevation;
};
const PositionIndexes& positionIndexes(int group);

// Where each value of a level stands in its row, found by its key.
struct LevelIndexes {
    int pressure;
    int height;
    int temperature;
    int dewpoint;
    int direction;
    int speed;
};
const LevelIndexes& levelIndexes();

}  // namespace vivezeru5::cli
