#include "forecast_parameters/downdraft.h"

#include <cmath>
#include <limits>
#include <vector>

#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSearchDepthHpa = 400.0;
constexpr double kLayerDepthHpa = 100.0;

double thetaEAt(const ThermodynamicLevels& levels, double pressureHpa) {
    const EnvironmentPoint point = environmentAtLogPressure(levels, std::log(pressureHpa));
    return equivalentPotentialTemperatureK(point.temperatureK, point.dewpointK, pressureHpa);
}

// Mean θE (K) of the layer from level `bottom` up 100 hPa.
double layerMeanThetaE(const ThermodynamicLevels& levels, const std::vector<double>& thetaE, std::size_t bottom) {
    const double top = levels.pressureHpa[bottom] - kLayerDepthHpa;
    double area = 0.0;
    for (std::size_t i = bottom; levels.pressureHpa[i] > top; ++i) {
        const bool last = levels.pressureHpa[i + 1] <= top;
        const double upperPressure = last ? top : levels.pressureHpa[i + 1];
        const double upperThetaE = last ? thetaEAt(levels, top) : thetaE[i + 1];
        area += 0.5 * (thetaE[i] + upperThetaE) * (levels.pressureHpa[i] - upperPressure);
        if (last)
            break;
    }
    return area / kLayerDepthHpa;
}

// Rd ∫ (Tv,env − Tv,parcel) d ln p from `startHpa` down to the surface.
double descentArea(const ThermodynamicLevels& levels, double startHpa, double wetBulbK) {
    double logPressure = std::log(startHpa);
    double parcelK = wetBulbK;
    auto buoyancyDeficit = [&](double temperatureK, double logP, double environmentVirtualK) {
        const double pressure = std::exp(logP);
        const double saturated = mixingRatioOfVapourPressure(saturationVapourPressureHpa(temperatureK), pressure);
        return environmentVirtualK - virtualTemperatureK(temperatureK, saturated);
    };
    double deficit =
        buoyancyDeficit(parcelK, logPressure, environmentAtLogPressure(levels, logPressure).virtualTemperatureK);
    std::size_t i = segmentOfLogPressure(levels, logPressure);
    double area = 0.0;
    for (std::size_t level = i + 1; level-- > 0;) {
        const double lowerLog = levels.logPressure[level];
        if (!(lowerLog > logPressure))
            continue;
        const double lowerK = followPseudoAdiabatLogK(parcelK, logPressure, lowerLog);
        const double lowerDeficit = buoyancyDeficit(lowerK, lowerLog, levels.virtualTemperatureK[level]);
        area += 0.5 * (deficit + lowerDeficit) * (lowerLog - logPressure);
        logPressure = lowerLog;
        parcelK = lowerK;
        deficit = lowerDeficit;
    }
    return kDryAirGasConstant * area;
}

}  // namespace

ParameterValue downdraftCape(const Profile& profile) {
    const ThermodynamicLevels& levels = profile.thermo;
    if (levels.size() < 2 || levels.pressureHpa[0] != profile.surfacePressureHpa)
        return {kNaN, ParameterOutcome::MissingInput};
    const double lowestBottom = profile.surfacePressureHpa - kSearchDepthHpa;
    const double highestTop = levels.pressureHpa.back();
    std::vector<double> thetaE;
    thetaE.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size() && levels.pressureHpa[i] >= lowestBottom - kLayerDepthHpa; ++i)
        thetaE.push_back(equivalentPotentialTemperatureK(levels.temperatureK[i], levels.dewpointK[i], levels.pressureHpa[i]));
    double least = std::numeric_limits<double>::infinity();
    std::size_t chosen = levels.size();
    for (std::size_t i = 0; i < levels.size() && levels.pressureHpa[i] >= lowestBottom; ++i) {
        if (levels.pressureHpa[i] - kLayerDepthHpa < highestTop)
            break;
        const double mean = layerMeanThetaE(levels, thetaE, i);
        if (mean < least) {
            least = mean;
            chosen = i;
        }
    }
    if (chosen == levels.size())
        return {kNaN, ParameterOutcome::LayerNotReached};
    const double middle = levels.pressureHpa[chosen] - 0.5 * kLayerDepthHpa;
    const EnvironmentPoint point = environmentAtLogPressure(levels, std::log(middle));
    const double wetBulbK = wetBulbTemperatureK(point.temperatureK, point.dewpointK, middle);
    const double area = descentArea(levels, middle, wetBulbK);
    return {area > 0.0 ? area : 0.0, ParameterOutcome::Computed};
}

}  // namespace vivezeru5::forecast_parameters
