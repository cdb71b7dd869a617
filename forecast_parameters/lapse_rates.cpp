#include "forecast_parameters/lapse_rates.h"

#include <cmath>
#include <limits>

namespace vivezeru5::forecast_parameters {

namespace {

ParameterValue lapseRateBetweenLogPressures(const Profile& profile, double bottomLog, double topLog) {
    if (profile.thermo.size() < 2)
        return {std::numeric_limits<double>::quiet_NaN(), ParameterOutcome::MissingInput};
    const EnvironmentPoint bottom = environmentAtLogPressure(profile.thermo, bottomLog);
    const EnvironmentPoint top = environmentAtLogPressure(profile.thermo, topLog);
    if (std::isnan(bottom.virtualTemperatureK) || std::isnan(top.virtualTemperatureK))
        return {std::numeric_limits<double>::quiet_NaN(), ParameterOutcome::LayerNotReached};
    const double rate =
        1000.0 * (bottom.virtualTemperatureK - top.virtualTemperatureK) / (top.heightAglM - bottom.heightAglM);
    return {rate, profile.heightsReconstructed ? ParameterOutcome::HeightsReconstructed : ParameterOutcome::Computed};
}

}  // namespace

ParameterValue lapseRateBetweenHeights(const Profile& profile, double bottomM, double topM) {
    return lapseRateBetweenLogPressures(profile, logPressureAtHeight(profile.thermo, bottomM),
                                        logPressureAtHeight(profile.thermo, topM));
}

ParameterValue lapseRateBetweenPressures(const Profile& profile, double bottomHpa, double topHpa) {
    return lapseRateBetweenLogPressures(profile, std::log(bottomHpa), std::log(topHpa));
}

}  // namespace vivezeru5::forecast_parameters
