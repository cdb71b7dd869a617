#include "value_names.h"

namespace vivezeru5::cli {
namespace {

PositionIndexes positionsOf(int group) {
    return {valueIndex(group, kStationIdKey), valueIndex(group, kLongitudeKey),
            valueIndex(group, kLatitudeKey), valueIndex(group, kElevationKey)};
}

LevelIndexes levelsByKey() {
    const auto at = [](const char* key) { return valueIndex(VIVEZERU5_LEVEL_VALUES, key); };
    return {at("pressure_hpa"), at("height_dam"),         at("temperature_c"),
            at("dewpoint_c"),   at("wind_direction_deg"), at("wind_speed_ms")};
}

}  // namespace

const PositionIndexes& positionIndexes(int group) {
    static const PositionIndexes kStation = positionsOf(VIVEZERU5_STATION_VALUES);
    static const PositionIndexes kSurface = positionsOf(VIVEZERU5_SURFACE_VALUES);
    return group == VIVEZERU5_SURFACE_VALUES ? kSurface : kStation;
}

const LevelIndexes& levelIndexes() {
    static const LevelIndexes kLevels = levelsByKey();
    return kLevels;
}

}  // namespace vivezeru5::cli
