#include "forecast_parameters/lapse_rates.h"

#include <cmath>
#include <limits>

#include "forecast_parameters/moist_thermodynamics.h"

namespace vivezeru5::forecast_parameters {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The segment [i, i + 1] of falling logarithms holding `logPressure`, as
// segmentOfLogPressure finds it; `count` when outside.
std::size_t segmentOf(const std::vector<double>& logPressures, double logPressure) {
    const std::size_t n = logPressures.size();
    if (n < 2 || !(logPressure <= logPressures[0] && logPressure >= logPressures[n - 1])) {
        return n;
    }
    std::size_t i = 0;
    while (i + 2 < n && logPressure <= logPressures[i + 1]) {
        ++i;
    }
    return i;
}

LayerBound layerBoundAtLogPressure(const Profile& profile, double logPressure) {
    const TemperatureLevels& levels = profile.temperatures;
    const std::size_t i = segmentOf(levels.logPressure, logPressure);
    if (i >= levels.size()) {
        return {kNaN, kNaN};
    }
    const double fraction = (logPressure - levels.logPressure[i]) / (levels.logPressure[i + 1] - levels.logPressure[i]);
    const double temperatureK =
        levels.temperatureK[i] + fraction * (levels.temperatureK[i + 1] - levels.temperatureK[i]);
    const double heightAglM = levels.heightAglM[i] + fraction * (levels.heightAglM[i + 1] - levels.heightAglM[i]);
    const ThermodynamicLevels& thermo = profile.thermo;
    const std::size_t j = segmentOfLogPressure(thermo, logPressure);
    if (j >= thermo.size()) {
        return {kNaN, heightAglM};
    }
    const double dewFraction =
        (logPressure - thermo.logPressure[j]) / (thermo.logPressure[j + 1] - thermo.logPressure[j]);
    const double dewpointK = thermo.dewpointK[j] + dewFraction * (thermo.dewpointK[j + 1] - thermo.dewpointK[j]);
    const double mixingRatio = mixingRatioOfDewpoint(dewpointK, std::exp(logPressure));
    return {virtualTemperatureK(temperatureK, mixingRatio), heightAglM};
}

}  // namespace

LayerBound layerBoundAtPressure(const Profile& profile, double pressureHpa) {
    return layerBoundAtLogPressure(profile, std::log(pressureHpa));
}

LayerBound layerBoundAtHeight(const Profile& profile, double heightAglM) {
    const TemperatureLevels& levels = profile.temperatures;
    const std::size_t n = levels.size();
    if (n < 2 || !(heightAglM >= levels.heightAglM[0] && heightAglM <= levels.heightAglM[n - 1])) {
        return {kNaN, kNaN};
    }
    std::size_t i = 0;
    while (i + 2 < n && heightAglM >= levels.heightAglM[i + 1]) {
        ++i;
    }
    const double fraction = (heightAglM - levels.heightAglM[i]) / (levels.heightAglM[i + 1] - levels.heightAglM[i]);
    return layerBoundAtLogPressure(
        profile, levels.logPressure[i] + fraction * (levels.logPressure[i + 1] - levels.logPressure[i]));
}

ParameterValue lapseRateBetween(const Profile& profile, const LayerBound& bottom, const LayerBound& top) {
    if (profile.thermo.size() < 2) {
        return {kNaN, ParameterOutcome::MissingInput};
    }
    if (std::isnan(bottom.virtualTemperatureK) || std::isnan(top.virtualTemperatureK)) {
        return {kNaN, ParameterOutcome::LayerNotReached};
    }
    const double rate =
        1000.0 * (bottom.virtualTemperatureK - top.virtualTemperatureK) / (top.heightAglM - bottom.heightAglM);
    return {rate, profile.heightsReconstructed ? ParameterOutcome::HeightsReconstructed : ParameterOutcome::Computed};
}

}  // namespace vivezeru5::forecast_parameters
