#include "forecast_parameters/parcel_starts.h"

#include <cmath>
#include <limits>

#include "forecast_parameters/moist_thermodynamics.h"

namespace vivezeru5::forecast_parameters {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

ParcelStart mixedLayerParcel(const Profile& profile) {
    const ThermodynamicLevels& levels = profile.thermo;
    const double bottom = profile.surfacePressureHpa;
    const double top = bottom - kMixedLayerDepthHpa;
    if (levels.size() < 2 || levels.pressureHpa[0] != bottom || !(levels.pressureHpa.back() <= top))
        return {kNaN, kNaN, kNaN};
    double thetaArea = 0.0, mixingArea = 0.0;
    double lowerPressure = bottom;
    double lowerTheta = potentialTemperatureK(levels.temperatureK[0], bottom);
    double lowerMixing = levels.mixingRatio[0];
    for (std::size_t i = 1; i < levels.size(); ++i) {
        double pressure = levels.pressureHpa[i], theta = 0.0, mixing = 0.0;
        if (pressure >= top) {
            theta = potentialTemperatureK(levels.temperatureK[i], pressure);
            mixing = levels.mixingRatio[i];
        } else {
            pressure = top;
            const EnvironmentPoint point = environmentAtLogPressure(levels, std::log(top));
            theta = potentialTemperatureK(point.temperatureK, top);
            mixing = mixingRatioOfDewpoint(point.dewpointK, top);
        }
        const double depth = lowerPressure - pressure;
        thetaArea += 0.5 * (lowerTheta + theta) * depth;
        mixingArea += 0.5 * (lowerMixing + mixing) * depth;
        lowerPressure = pressure;
        lowerTheta = theta;
        lowerMixing = mixing;
        if (pressure == top)
            break;
    }
    return {bottom, temperatureOfPotentialK(thetaArea / kMixedLayerDepthHpa, bottom), mixingArea / kMixedLayerDepthHpa};
}

ParcelStart mostUnstableParcel(const Profile& profile) {
    const ThermodynamicLevels& levels = profile.thermo;
    const double top = profile.surfacePressureHpa - kMostUnstableDepthHpa;
    double highest = -std::numeric_limits<double>::infinity();
    std::size_t chosen = levels.size();
    for (std::size_t i = 0; i < levels.size() && levels.pressureHpa[i] >= top; ++i) {
        const double thetaE =
            equivalentPotentialTemperatureK(levels.temperatureK[i], levels.dewpointK[i], levels.pressureHpa[i]);
        if (thetaE > highest) {
            highest = thetaE;
            chosen = i;
        }
    }
    if (chosen == levels.size())
        return {kNaN, kNaN, kNaN};
    return {levels.pressureHpa[chosen], levels.temperatureK[chosen], levels.mixingRatio[chosen]};
}

}  // namespace vivezeru5::forecast_parameters
