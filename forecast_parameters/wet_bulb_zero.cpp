#include "forecast_parameters/wet_bulb_zero.h"

#include <cmath>
#include <limits>

#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

namespace {

// Wet-bulb temperature less 0 °C (K) at a level or between levels.
double wetBulbExcess(const ThermodynamicLevels& levels, double logPressure) {
    const EnvironmentPoint point = environmentAtLogPressure(levels, logPressure);
    return wetBulbTemperatureK(point.temperatureK, point.dewpointK, std::exp(logPressure)) - kZeroCelsiusK;
}

double crossingLog(const ThermodynamicLevels& levels, double lowerLog, double lowerExcess, double upperLog,
                   double upperExcess) {
    double guess = lowerLog;
    for (int iteration = 0; iteration < 8; ++iteration) {
        guess = lowerLog + lowerExcess / (lowerExcess - upperExcess) * (upperLog - lowerLog);
        const double excess = wetBulbExcess(levels, guess);
        if (std::fabs(excess) < 0.01)
            break;
        if (excess > 0.0) {
            lowerLog = guess;
            lowerExcess = excess;
        } else {
            upperLog = guess;
            upperExcess = excess;
        }
    }
    return guess;
}

}  // namespace

ParameterValue wetBulbZeroHeight(const Profile& profile) {
    const ThermodynamicLevels& levels = profile.thermo;
    if (levels.size() < 2 || levels.pressureHpa[0] != profile.surfacePressureHpa)
        return {std::numeric_limits<double>::quiet_NaN(), ParameterOutcome::MissingInput};
    const ParameterOutcome computed =
        profile.heightsReconstructed ? ParameterOutcome::HeightsReconstructed : ParameterOutcome::Computed;
    double lowerExcess = wetBulbExcess(levels, levels.logPressure[0]);
    if (lowerExcess <= 0.0)
        return {0.0, computed};
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const double excess = wetBulbExcess(levels, levels.logPressure[i]);
        if (excess <= 0.0) {
            const double logPressure =
                crossingLog(levels, levels.logPressure[i - 1], lowerExcess, levels.logPressure[i], excess);
            return {heightAtLogPressure(levels, logPressure), computed};
        }
        lowerExcess = excess;
    }
    return {std::numeric_limits<double>::quiet_NaN(), ParameterOutcome::LayerNotReached};
}

}  // namespace vivezeru5::forecast_parameters
