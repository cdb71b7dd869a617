#include "reading/value_names.h"

namespace vivezeru5::cli {
namespace {

// Where the value of `key` stands among the values of `group`; -1 for none.
int indexOf(ValueGroup group, const char* key) { return value_index(group, key).value_or(-1); }

PositionIndexes positionsOf(ValueGroup group) {
    return {indexOf(group, kStationIdKey), indexOf(group, kLongitudeKey), indexOf(group, kLatitudeKey),
            indexOf(group, kElevationKey)};
}

LevelIndexes levelsByKey() {
    const auto at = [](const char* key) { return indexOf(ValueGroup::level, key); };
    return {static_cast<std::size_t>(value_count(ValueGroup::level)),
            at("pressure_hpa"),
            at("height_dam"),
            at("temperature_c"),
            at("dewpoint_c"),
            at("wind_direction_deg"),
            at("wind_speed_ms")};
}

}  // namespace

const PositionIndexes& positionIndexes(ValueGroup group) {
    static const PositionIndexes kStation = positionsOf(ValueGroup::station);
    static const PositionIndexes kSurface = positionsOf(ValueGroup::surface);
    return group == ValueGroup::surface ? kSurface : kStation;
}

const LevelIndexes& levelIndexes() {
    static const LevelIndexes kLevels = levelsByKey();
    return kLevels;
}

}  // namespace vivezeru5::cli
