#include "forecast_parameters/profile.h"

#include <cmath>
#include <limits>

#include "forecast_parameters/kinematics.h"
#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/thermo_constants.h"
#include "sounding/wind.h"

namespace vivezeru5::forecast_parameters {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using sounding::Level;

// The mixing ratio of each level with a temperature and a dew point, NaN at
// the others.
void fillMixingRatios(const std::vector<Level>& levels, std::vector<double>& mixingRatio) {
    mixingRatio.resize(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        mixingRatio[i] = !std::isnan(level.temperatureC) && !std::isnan(level.dewpointC)
                             ? mixingRatioOfDewpoint(level.dewpointC + kZeroCelsiusK, level.pressureHpa)
                             : kNaN;
    }
}

// The virtual temperature (K) each level stands for in the hypsometric
// equation: its own; a dry one without a dew point; interpolated in ln p
// between the nearest levels with a temperature, or the nearest one's.
void fillLayerTemperatures(const std::vector<Level>& kept, const std::vector<double>& mixingRatios,
                           std::vector<double>& virtualK) {
    virtualK.assign(kept.size(), kNaN);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Level& level = kept[i];
        if (std::isnan(level.temperatureC)) {
            continue;
        }
        const double mixingRatio = std::isnan(level.dewpointC) ? 0.0 : mixingRatios[i];
        virtualK[i] = virtualTemperatureK(level.temperatureC + kZeroCelsiusK, mixingRatio);
    }
    std::size_t below = kept.size();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!std::isnan(virtualK[i])) {
            below = i;
            continue;
        }
        std::size_t above = i + 1;
        while (above < kept.size() && std::isnan(virtualK[above])) {
            ++above;
        }
        const bool hasBelow = below < kept.size(), hasAbove = above < kept.size();
        if (hasBelow && hasAbove) {
            const double fraction =
                (kept[i].logPressure - kept[below].logPressure) / (kept[above].logPressure - kept[below].logPressure);
            virtualK[i] = virtualK[below] + fraction * (virtualK[above] - virtualK[below]);
        } else if (hasBelow || hasAbove) {
            virtualK[i] = virtualK[hasBelow ? below : above];
        }
    }
}

// Thickness (m) of the layer between two levels: (Rd/g) mean Tv ln(p1/p2).
double thicknessM(const Level& lower, const Level& upper, double lowerVirtualK, double upperVirtualK) {
    return kDryAirGasConstant / kGravity * 0.5 * (lowerVirtualK + upperVirtualK) *
           (lower.logPressure - upper.logPressure);
}

// Rebuilds the missing ones of the levels' `heights`, some being missing,
// from the nearest level below that has one (the levels under the lowest
// known height from it, downwards; the first level at 0 when no level has
// one). Returns whether any was rebuilt.
bool rebuildHeights(const std::vector<Level>& kept, const std::vector<double>& mixingRatios,
                    std::vector<double>& heights, std::vector<double>& virtualK) {
    std::size_t firstKnown = 0;
    while (firstKnown < kept.size() && std::isnan(heights[firstKnown])) {
        ++firstKnown;
    }
    fillLayerTemperatures(kept, mixingRatios, virtualK);
    bool rebuilt = false;
    if (firstKnown == kept.size()) {
        if (kept.empty()) {
            return false;
        }
        heights[0] = 0.0;
        firstKnown = 0;
        rebuilt = true;
    }
    for (std::size_t i = firstKnown; i-- > 0;) {
        const double thickness = thicknessM(kept[i], kept[i + 1], virtualK[i], virtualK[i + 1]);
        heights[i] = heights[i + 1] - thickness;
        rebuilt = rebuilt || !std::isnan(thickness);
    }
    for (std::size_t i = firstKnown + 1; i < kept.size(); ++i) {
        if (!std::isnan(heights[i])) {
            continue;
        }
        const double thickness = thicknessM(kept[i - 1], kept[i], virtualK[i - 1], virtualK[i]);
        heights[i] = heights[i - 1] + thickness;
        rebuilt = rebuilt || !std::isnan(thickness);
    }
    return rebuilt;
}

void clearProfiles(Profile& profile) {
    ThermodynamicLevels& thermo = profile.thermo;
    for (std::vector<double>* column :
         {&thermo.pressureHpa, &thermo.logPressure, &thermo.heightAglM, &thermo.temperatureK, &thermo.dewpointK,
          &thermo.virtualTemperatureK, &thermo.mixingRatio, &thermo.equivalentPotentialK}) {
        column->clear();
    }
    profile.winds.heightAglM.clear();
    profile.winds.uMs.clear();
    profile.winds.vMs.clear();
    profile.temperatures.logPressure.clear();
    profile.temperatures.heightAglM.clear();
    profile.temperatures.temperatureK.clear();
}

}  // namespace

void buildProfile(const sounding::Sounding& levels, double latitudeDeg, Profile& profile) {
    const std::vector<Level>& kept = levels.levels();
    std::vector<double>& heights = profile.levelHeightM;
    std::vector<double>& mixingRatios = profile.levelMixingRatio;
    heights.resize(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        heights[i] = kept[i].heightM;
    }
    fillMixingRatios(kept, mixingRatios);
    profile.latitudeDeg = latitudeDeg;
    profile.levels = &levels;
    profile.heightsReconstructed =
        !levels.everyHeightKnown() && rebuildHeights(kept, mixingRatios, heights, profile.layerVirtualK);
    profile.surfacePressureHpa = kept.empty() ? kNaN : kept[0].pressureHpa;
    if (kept.empty() || std::isnan(heights[0])) {
        clearProfiles(profile);
        profile.shallowCapeTopLog = logPressureAtHeight(profile.thermo, kShallowCapeTopM);
        return;
    }
    const double groundM = heights[0];
    ThermodynamicLevels& thermo = profile.thermo;
    KinematicLevels& winds = profile.winds;
    TemperatureLevels& temperatures = profile.temperatures;
    // Each column sized once for every kept level, written by index and cut
    // to the levels it holds.
    for (std::vector<double>* column :
         {&thermo.pressureHpa, &thermo.logPressure, &thermo.heightAglM, &thermo.temperatureK, &thermo.dewpointK,
          &thermo.virtualTemperatureK, &thermo.mixingRatio, &thermo.equivalentPotentialK, &winds.heightAglM, &winds.uMs,
          &winds.vMs, &temperatures.logPressure, &temperatures.heightAglM, &temperatures.temperatureK}) {
        column->resize(kept.size());
    }
    const double equivalentPotentialTop = profile.surfacePressureHpa - kEquivalentPotentialDepthHpa;
    std::size_t thermoCount = 0, windCount = 0, temperatureCount = 0;
    bool belowTop = true;  // the level below the one written lies at or below the θE top
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Level& level = kept[i];
        if (std::isnan(heights[i])) {
            continue;
        }
        const double heightAglM = heights[i] - groundM;
        if (!std::isnan(level.temperatureC)) {
            const std::size_t t = temperatureCount++;
            temperatures.logPressure[t] = level.logPressure;
            temperatures.heightAglM[t] = heightAglM;
            temperatures.temperatureK[t] = level.temperatureC + kZeroCelsiusK;
        }
        if (!std::isnan(level.temperatureC) && !std::isnan(level.dewpointC)) {
            const std::size_t t = thermoCount++;
            const double temperatureK = level.temperatureC + kZeroCelsiusK;
            const double dewpointK = level.dewpointC + kZeroCelsiusK;
            const double mixingRatio = mixingRatios[i];
            thermo.pressureHpa[t] = level.pressureHpa;
            thermo.logPressure[t] = level.logPressure;
            thermo.heightAglM[t] = heightAglM;
            thermo.temperatureK[t] = temperatureK;
            thermo.dewpointK[t] = dewpointK;
            thermo.mixingRatio[t] = mixingRatio;
            thermo.virtualTemperatureK[t] = virtualTemperatureK(temperatureK, mixingRatio);
            thermo.equivalentPotentialK[t] =
                belowTop
                    ? equivalentPotentialTemperatureK(temperatureK, dewpointK, level.pressureHpa, level.logPressure)
                    : kNaN;
            belowTop = level.pressureHpa >= equivalentPotentialTop;
        }
        if (!std::isnan(level.speedMs)) {
            const std::size_t w = windCount++;
            const WindVector wind = sounding::windComponents(level.directionDeg, level.speedMs);
            winds.heightAglM[w] = heightAglM;
            winds.uMs[w] = wind.uMs;
            winds.vMs[w] = wind.vMs;
        }
    }
    for (std::vector<double>* column :
         {&thermo.pressureHpa, &thermo.logPressure, &thermo.heightAglM, &thermo.temperatureK, &thermo.dewpointK,
          &thermo.virtualTemperatureK, &thermo.mixingRatio, &thermo.equivalentPotentialK}) {
        column->resize(thermoCount);
    }
    for (std::vector<double>* column : {&winds.heightAglM, &winds.uMs, &winds.vMs}) {
        column->resize(windCount);
    }
    for (std::vector<double>* column :
         {&temperatures.logPressure, &temperatures.heightAglM, &temperatures.temperatureK}) {
        column->resize(temperatureCount);
    }
    profile.shallowCapeTopLog = logPressureAtHeight(thermo, kShallowCapeTopM);
}

sounding::LevelColumns levelColumns(const ProfileArrays& arrays) {
    sounding::LevelColumns columns;
    columns.pressureHpa = arrays.pressureHpa;
    columns.heightM = arrays.heightM;
    columns.temperatureC = arrays.temperatureC;
    columns.dewpointC = arrays.dewpointC;
    columns.windDirectionDeg = arrays.windDirectionDeg;
    columns.windSpeedMs = arrays.windSpeedMs;
    columns.count = arrays.count;
    return columns;
}

void buildProfile(const ProfileArrays& arrays, Profile& profile) {
    profile.arrayLevels.readColumns(levelColumns(arrays));
    buildProfile(profile.arrayLevels, arrays.latitudeDeg, profile);
}

std::size_t segmentOfLogPressure(const ThermodynamicLevels& levels, double logPressure) {
    const std::size_t n = levels.size();
    if (n < 2 || !(logPressure <= levels.logPressure[0] && logPressure >= levels.logPressure[n - 1])) {
        return n;
    }
    std::size_t i = 0;
    while (i + 2 < n && logPressure <= levels.logPressure[i + 1]) {
        ++i;
    }
    return i;
}

EnvironmentPoint environmentAtLogPressure(const ThermodynamicLevels& levels, double logPressure) {
    const std::size_t i = segmentOfLogPressure(levels, logPressure);
    if (i >= levels.size()) {
        return {kNaN, kNaN, kNaN, kNaN};
    }
    return environmentInSegment(levels, i, logPressure);
}

EnvironmentPoint environmentInSegment(const ThermodynamicLevels& levels, std::size_t i, double logPressure) {
    const double fraction = (logPressure - levels.logPressure[i]) / (levels.logPressure[i + 1] - levels.logPressure[i]);
    auto between = [&](const std::vector<double>& column) {
        return column[i] + fraction * (column[i + 1] - column[i]);
    };
    const double temperatureK = between(levels.temperatureK);
    const double dewpointK = between(levels.dewpointK);
    const double mixingRatio = mixingRatioOfDewpoint(dewpointK, std::exp(logPressure));
    return {temperatureK, dewpointK, virtualTemperatureK(temperatureK, mixingRatio), between(levels.heightAglM)};
}

double logPressureAtHeight(const ThermodynamicLevels& levels, double heightAglM) {
    const std::size_t n = levels.size();
    if (n < 2 || !(heightAglM >= levels.heightAglM[0] && heightAglM <= levels.heightAglM[n - 1])) {
        return kNaN;
    }
    std::size_t i = 0;
    while (i + 2 < n && heightAglM >= levels.heightAglM[i + 1]) {
        ++i;
    }
    const double fraction = (heightAglM - levels.heightAglM[i]) / (levels.heightAglM[i + 1] - levels.heightAglM[i]);
    return levels.logPressure[i] + fraction * (levels.logPressure[i + 1] - levels.logPressure[i]);
}

double heightAtLogPressure(const ThermodynamicLevels& levels, double logPressure) {
    const std::size_t i = segmentOfLogPressure(levels, logPressure);
    if (i >= levels.size()) {
        return kNaN;
    }
    const double fraction = (logPressure - levels.logPressure[i]) / (levels.logPressure[i + 1] - levels.logPressure[i]);
    return levels.heightAglM[i] + fraction * (levels.heightAglM[i + 1] - levels.heightAglM[i]);
}

}  // namespace vivezeru5::forecast_parameters
