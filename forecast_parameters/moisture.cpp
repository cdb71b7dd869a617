#include "forecast_parameters/moisture.h"

#include <cmath>
#include <limits>

#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/moisture_column.h"
#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

namespace {

double mixingRatioAt(const ThermodynamicLevels& levels, double pressureHpa) {
    const EnvironmentPoint point = environmentAtLogPressure(levels, std::log(pressureHpa));
    return mixingRatioOfDewpoint(point.dewpointK, pressureHpa);
}

}  // namespace

double precipitableWaterBetween(const ThermodynamicLevels& levels, double bottomHpa, double topHpa) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (levels.size() < 2 || !(bottomHpa <= levels.pressureHpa[0]) || !(topHpa >= levels.pressureHpa.back()) ||
        !(topHpa < bottomHpa))
        return kNaN;
    double pressure = bottomHpa;
    double mixing = mixingRatioAt(levels, bottomHpa);
    double area = 0.0;  // kg/kg hPa
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels.pressureHpa[i] >= pressure)
            continue;
        const bool last = levels.pressureHpa[i] <= topHpa;
        const double upperPressure = last ? topHpa : levels.pressureHpa[i];
        const double upperMixing = last ? mixingRatioAt(levels, topHpa) : levels.mixingRatio[i];
        area += 0.5 * (mixing + upperMixing) * (pressure - upperPressure);
        pressure = upperPressure;
        mixing = upperMixing;
        if (last)
            break;
    }
    // kg/m2 of water over a metre of water's kg/m3 is metres: times 1000 mm.
    return area * 100.0 / kGravity / kLiquidWaterDensity * 1000.0;
}

double precipitableWaterMm(const ProfileArrays& arrays, double bottomHpa, double topHpa) {
    Profile profile;
    buildProfile(arrays, profile);
    if (profile.thermo.size() < 2)
        return std::numeric_limits<double>::quiet_NaN();
    const double bottom = std::isnan(bottomHpa) ? profile.surfacePressureHpa : bottomHpa;
    const double top = std::isnan(topHpa) ? profile.thermo.pressureHpa.back() : topHpa;
    return precipitableWaterBetween(profile.thermo, bottom, top);
}

}  // namespace vivezeru5::forecast_parameters
