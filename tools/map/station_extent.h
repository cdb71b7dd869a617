// The region a map shows when --extent does not say: the stations' places,
// with a margin, across the antimeridian when that is the shorter way.
#pragma once

#include <vector>

#include "map/coastlines.h"
#include "map/projection.h"

namespace vivezeru5::map {

// The smallest span of longitudes that holds every place (the complement of
// the widest gap between them), and their latitudes, each widened by a
// tenth of its span and at least 3 degrees; 20 degrees about a lone place.
// Places that are no number are passed over; with none, the whole globe.
GeoExtent extentAround(const std::vector<GeoPoint>& places);

}  // namespace vivezeru5::map
