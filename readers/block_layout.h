// Where the readers put the values of a block, in floats (the layouts of
// vivezeru5/vivezeru5.h): the one home of these numbers.
#pragma once

#include "records/sounding_station.h"
#include "vivezeru5/vivezeru5.h"

namespace vivezeru5 {

// A sounding block: count, year, month, day, hour, stations; then each
// station's id, longitude, latitude, elevation and level count, its levels
// of kValuesPerLevel and, when analysed, its kDerivedValues; then the missing
// value as terminator.
inline constexpr int kHeaderValues = 6;
inline constexpr int kTimeAt = 1;
inline constexpr int kStationValues = 5;

// A surface block: year, month, day, hour, stations; then kSurfaceStride
// values per station.
inline constexpr int kSurfaceHeaderValues = 5;
inline constexpr int kSurfaceTimeAt = 0;
inline constexpr int kSurfaceStride = VIVEZERU5_SURFACE_STRIDE;

// Id, longitude, latitude and elevation start every station of every format.
inline constexpr int kPositionValues = 4;

}  // namespace vivezeru5
