#include "forecast_parameters/block_levels.h"

#include <limits>

#include "records/sounding_station.h"

namespace vivezeru5::forecast_parameters {

namespace {

constexpr double kDecametre = 10.0;

}  // namespace

double blockValueOrNaN(float value) {
    return value == kMissingValue ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(value);
}

double blockHeightMetresOrNaN(float heightDam) {
    if (heightDam == kMissingValue || heightDam == kMissingHeight)
        return std::numeric_limits<double>::quiet_NaN();
    return kDecametre * static_cast<double>(heightDam);
}

ProfileArrays StationArrays::view() const {
    ProfileArrays arrays;
    arrays.pressureHpa = pressureHpa.data();
    arrays.heightM = heightM.data();
    arrays.temperatureC = temperatureC.data();
    arrays.dewpointC = dewpointC.data();
    arrays.windDirectionDeg = directionDeg.data();
    arrays.windSpeedMs = speedMs.data();
    arrays.count = pressureHpa.size();
    arrays.latitudeDeg = latitudeDeg;
    return arrays;
}

StationArrays stationArraysFromBlockLevels(const float* levels, std::size_t levelCount, double latitudeDeg) {
    StationArrays station;
    fillStationArrays(levels, levelCount, latitudeDeg, station);
    return station;
}

void fillStationArrays(const float* levels, std::size_t levelCount, double latitudeDeg, StationArrays& station) {
    station.latitudeDeg = latitudeDeg;
    for (std::vector<double>* column : {&station.pressureHpa, &station.heightM, &station.temperatureC,
                                        &station.dewpointC, &station.directionDeg, &station.speedMs})
        column->resize(levelCount);
    for (std::size_t i = 0; i < levelCount; ++i) {
        const float* level = levels + static_cast<std::size_t>(kValuesPerLevel) * i;
        station.pressureHpa[i] = blockValueOrNaN(level[0]);
        station.heightM[i] = blockHeightMetresOrNaN(level[1]);
        station.temperatureC[i] = blockValueOrNaN(level[2]);
        station.dewpointC[i] = blockValueOrNaN(level[3]);
        station.directionDeg[i] = blockValueOrNaN(level[4]);
        station.speedMs[i] = blockValueOrNaN(level[5]);
    }
}

}  // namespace vivezeru5::forecast_parameters
