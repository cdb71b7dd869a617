// The names the companion library gives the values of a block
// (vivezeru5::value_name): keys of tables and JSON, units and labels.
#pragma once

#include <optional>
#include <string_view>

#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {

// A text of the library as a C string: the library's texts end in a NUL,
// and a text it does not give is empty.
inline const char* libraryText(std::string_view text) { return text.empty() ? "" : text.data(); }

// Value `index` of `group` (enum vivezeru5_value_group); empty texts for none.
inline vivezeru5_value_name valueName(int group, int index) {
    const std::optional<ValueName> name = value_name(static_cast<ValueGroup>(group), index);
    if (!name) {
        return vivezeru5_value_name{"", "", "", "", 0};
    }
    return vivezeru5_value_name{libraryText(name->key), libraryText(name->unit), libraryText(name->label),
                                libraryText(name->description), name->temperature_difference ? 1 : 0};
}

// The number of values of `group`.
inline int valueCount(int group) { return value_count(static_cast<ValueGroup>(group)); }

// Where the value of `key` stands among the values of `group`; -1 for none.
inline int valueIndex(int group, const char* key) {
    return value_index(static_cast<ValueGroup>(group), key).value_or(-1);
}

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
