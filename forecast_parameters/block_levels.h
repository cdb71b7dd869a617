// A station's levels as a block holds them (six floats a level: pressure
// hPa, height dam, temperature °C, dew point °C, direction deg, speed m/s,
// the missing value -9999 and a missing height 9999) turned into the arrays
// the calculation takes. This is the one place where the files' markers
// become NaN; every other value, a mistyped marker included, goes on as a
// number for the profile to judge.
#pragma once

#include <cstddef>
#include <vector>

#include "forecast_parameters/parameter_set.h"

namespace vivezeru5::forecast_parameters {

// A value of a level: NaN for the missing value.
double blockValueOrNaN(float value);

// A height in metres: NaN for the missing value or the missing height.
double blockHeightMetresOrNaN(float heightDam);

struct StationArrays {
    std::vector<double> pressureHpa, heightM, temperatureC, dewpointC, directionDeg, speedMs;
    double latitudeDeg = 0.0;

    // The arrays, valid while this lives unchanged.
    ProfileArrays view() const;
};

// `levelCount` levels of six floats from `levels`.
StationArrays stationArraysFromBlockLevels(const float* levels, std::size_t levelCount, double latitudeDeg);

// The same into `station`, its vectors reused.
void fillStationArrays(const float* levels, std::size_t levelCount, double latitudeDeg, StationArrays& station);

}  // namespace vivezeru5::forecast_parameters
