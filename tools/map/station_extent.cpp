#include "map/station_extent.h"

#include <algorithm>
#include <cmath>

namespace vivezeru5::map {
namespace {

constexpr double kMinimumMargin = 3;
constexpr double kMarginShare = 0.1;
constexpr double kLoneHalfWidth = 10;

}  // namespace

GeoExtent extentAround(const std::vector<GeoPoint>& places) {
    std::vector<double> longitudes;
    double south = 90;
    double north = -90;
    for (const GeoPoint& place : places) {
        if (!std::isfinite(place.longitude) || !std::isfinite(place.latitude) || std::fabs(place.latitude) > 90) {
            continue;
        }
        longitudes.push_back(wrapLongitude(place.longitude));
        south = std::min(south, place.latitude);
        north = std::max(north, place.latitude);
    }
    if (longitudes.empty()) {
        return {-180, 180, -90, 90};
    }
    std::sort(longitudes.begin(), longitudes.end());
    // The widest gap between neighbours, the one across +-180 included: the map leaves it out.
    double gap = longitudes.front() + 360 - longitudes.back();
    double west = longitudes.front();
    double east = longitudes.back();
    for (std::size_t i = 1; i < longitudes.size(); ++i) {
        if (longitudes[i] - longitudes[i - 1] > gap) {
            gap = longitudes[i] - longitudes[i - 1];
            west = longitudes[i];
            east = longitudes[i - 1];
        }
    }
    const double span = std::fmod(east - west + 360, 360);
    const double longitudeMargin = span == 0 ? kLoneHalfWidth : std::max(kMinimumMargin, kMarginShare * span);
    const double latitudeMargin =
        north == south ? kLoneHalfWidth : std::max(kMinimumMargin, kMarginShare * (north - south));
    GeoExtent extent{west - longitudeMargin, east + longitudeMargin, std::max(-90.0, south - latitudeMargin),
                     std::min(90.0, north + latitudeMargin)};
    if (span + 2 * longitudeMargin >= 360) {
        extent.west = -180;
        extent.east = 180;
    }
    extent.west = wrapLongitude(extent.west);
    extent.east = extent.east == 180 ? 180 : wrapLongitude(extent.east);
    return extent;
}

}  // namespace vivezeru5::map
