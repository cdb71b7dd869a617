// The names the companion library gives the values of a block
// (vivezeru5::value_name): keys of tables and JSON, units and labels.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {

// A text of the library as a C string: the library's texts end in a NUL,
// and a text it does not give is empty.
inline const char* libraryText(std::string_view text) { return text.empty() ? "" : text.data(); }

// The derived values the tool shows of an analysed station: the block's
// (ValueGroup::derived) in slot order, then the library's parcel indices
// (ValueGroup::parcel_index), which no block holds.
inline int derivedValueCount() { return value_count(ValueGroup::derived) + value_count(ValueGroup::parcel_index); }

// The name of derived value `index` in that order; empty texts for none.
inline ValueName derivedValueName(int index) {
    const int inBlock = value_count(ValueGroup::derived);
    const std::optional<ValueName> name = index < inBlock ? value_name(ValueGroup::derived, index)
                                                          : value_name(ValueGroup::parcel_index, index - inBlock);
    return name.value_or(ValueName{});
}

// The keys of the values the tool places itself, as the library names them.
inline constexpr const char* kStationIdKey = "station_id";
inline constexpr const char* kLongitudeKey = "lon";
inline constexpr const char* kLatitudeKey = "lat";
inline constexpr const char* kElevationKey = "elevation";
inline constexpr const char* kLevelCountKey = "level_count";

// Where a station's position values stand among the values of `group`
// (ValueGroup::station or ValueGroup::surface), found by their keys.
struct PositionIndexes {
    int id;
    int longitude;
    int latitude;
    int elevation;
};
const PositionIndexes& positionIndexes(ValueGroup group);

// How many values a level's row holds, and where each stands in it, found
// by its key.
struct LevelIndexes {
    std::size_t valuesPerLevel;
    int pressure;
    int height;
    int temperature;
    int dewpoint;
    int direction;
    int speed;
};
const LevelIndexes& levelIndexes();

}  // namespace vivezeru5::cli
