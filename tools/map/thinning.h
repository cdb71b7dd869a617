// Thinning: of stations whose plots would overlap, the map keeps one. Each
// station in priority order is kept unless a station already kept lies
// within the radius (in page units). The priority: the station with more
// levels first, then the lower station id, then the earlier in the file: the
// same stations are kept whatever order the file lists them in.
#pragma once

#include <cstddef>
#include <vector>

#include "skewt/geometry.h"

namespace vivezeru5::map {

struct ThinningCandidate {
    skewt::Point page;
    std::size_t levelCount;
    double id;
    std::size_t position;  // in the file
};

// The indexes into `candidates` of the stations kept, in the order of
// `candidates`; every one when `radius` is 0.
std::vector<std::size_t> thinStations(const std::vector<ThinningCandidate>& candidates, double radius);

}  // namespace vivezeru5::map
