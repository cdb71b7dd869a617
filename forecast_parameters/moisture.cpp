#include "forecast_parameters/moisture.h"

#include <cmath>
#include <limits>

#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/moisture_column.h"
#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

double precipitableWaterBetween(const ThermodynamicLevels& levels, double bottomHpa, double topHpa) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (levels.size() < 2 || !(bottomHpa <= levels.pressureHpa[0]) || !(topHpa >= levels.pressureHpa.back()) ||
        !(topHpa < bottomHpa))
        return kNaN;
    auto mixingAt = [&](std::size_t segment, double pressure) {
        const double logPressure = logPressureInSegment(levels, segment, pressure);
        return mixingRatioOfDewpoint(temperatureAndDewpointInSegment(levels, segment, logPressure).dewpointK, pressure);
    };
    // Simpson's rule over each segment's part of the layer: the mixing ratio
    // is curved in p between levels.
    double area = 0.0;  // kg/kg hPa
    for (std::size_t i = 0; i + 1 < levels.size() && levels.pressureHpa[i] > topHpa; ++i) {
        if (levels.pressureHpa[i + 1] >= bottomHpa)
            continue;
        const double lower = levels.pressureHpa[i] > bottomHpa ? bottomHpa : levels.pressureHpa[i];
        const double upper = levels.pressureHpa[i + 1] < topHpa ? topHpa : levels.pressureHpa[i + 1];
        const double lowerMixing = lower == levels.pressureHpa[i] ? levels.mixingRatio[i] : mixingAt(i, lower);
        const double upperMixing = upper == levels.pressureHpa[i + 1] ? levels.mixingRatio[i + 1] : mixingAt(i, upper);
        area += (lower - upper) * (lowerMixing + 4.0 * mixingAt(i, 0.5 * (lower + upper)) + upperMixing) / 6.0;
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
