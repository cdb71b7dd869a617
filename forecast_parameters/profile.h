// One sounding made usable for the parcels and the winds: from the usable
// levels of the sounding (sounding/levels.h), heights rebuilt where they are
// missing and three profiles formed — the thermodynamic one (levels with
// temperature and dew point: parcels and moisture), the temperature one
// (levels with a temperature: lapse rates) and the kinematic one (levels
// with a wind).
#pragma once

#include <cstddef>
#include <vector>

#include "forecast_parameters/layer_depths.h"
#include "forecast_parameters/log_ratio.h"
#include "forecast_parameters/parameter_set.h"
#include "sounding/levels.h"

namespace vivezeru5::forecast_parameters {

// Levels of the thermodynamic profile, pressure falling: pressure (hPa) and
// its logarithm, height above the first kept level (m), temperature, dew
// point and virtual temperature (K), mixing ratio (kg/kg), and equivalent
// potential temperature (K) at the levels the most-unstable search and the
// downdraft's layers use: up to the first level more than
// kEquivalentPotentialDepthHpa above the surface, NaN above it.
struct ThermodynamicLevels {
    std::vector<double> pressureHpa, logPressure, heightAglM, temperatureK, dewpointK, virtualTemperatureK, mixingRatio,
        equivalentPotentialK;
    std::size_t size() const { return pressureHpa.size(); }
};

// Levels of the kinematic profile, height rising: height above the first
// kept level (m), wind towards the east and the north (m/s).
struct KinematicLevels {
    std::vector<double> heightAglM, uMs, vMs;
    std::size_t size() const { return heightAglM.size(); }
};

// Levels with a temperature and a height, whether or not they have a dew
// point, pressure falling: logarithm of pressure, height above the first
// kept level (m), temperature (K). What the values of temperature alone (the
// lapse rates) read: a level lacking its dew point is left out of the
// thermodynamic profile, not of these.
struct TemperatureLevels {
    std::vector<double> logPressure, heightAglM, temperatureK;
    std::size_t size() const { return logPressure.size(); }
};

struct Profile {
    ThermodynamicLevels thermo;
    KinematicLevels winds;
    TemperatureLevels temperatures;
    double surfacePressureHpa = 0.0;    // the first kept level's; NaN when none
    bool heightsReconstructed = false;  // some height was rebuilt hypsometrically
    double latitudeDeg = 0.0;
    double shallowCapeTopLog = 0.0;  // ln p at kShallowCapeTopM; NaN outside the profile
    // What forming the profile works in, per usable level: the heights,
    // rebuilt where missing, the mixing ratio (NaN without a temperature or
    // dew point) and the virtual temperatures of the hypsometric equation;
    // and the usable levels of arrays. Reused, like the columns, when the
    // profile is formed again.
    std::vector<double> levelHeightM, levelMixingRatio, layerVirtualK;
    sounding::Sounding arrayLevels;
    // The usable levels the profile was formed from, while it is in use:
    // how far up the sounding reaches with each value (sounding/values.h).
    const sounding::Sounding* levels = nullptr;
};

// Forms the profile of a sounding's usable levels into `profile` (its
// vectors reused: a profile formed again allocates only for more levels
// than before). Helicity takes its storm from `latitudeDeg`.
void buildProfile(const sounding::Sounding& levels, double latitudeDeg, Profile& profile);

// The same from arrays, their usable levels kept in `profile.arrayLevels`.
void buildProfile(const ProfileArrays& arrays, Profile& profile);

// The arrays as the usable levels' columns.
sounding::LevelColumns levelColumns(const ProfileArrays& arrays);

// The environment at a pressure inside the thermodynamic profile: the
// levels' temperature, dew point and height linear in ln p between the two
// levels around it.
struct EnvironmentPoint {
    double temperatureK, dewpointK, virtualTemperatureK, heightAglM;
};

// The segment [i, i+1] holding ln p (levels' logarithms falling), or size()
// when ln p is outside the profile. A pressure at a level belongs to the
// segment above it, the top level's to the segment below it.
std::size_t segmentOfLogPressure(const ThermodynamicLevels& levels, double logPressure);

// NaN fields when ln p is outside the profile.
EnvironmentPoint environmentAtLogPressure(const ThermodynamicLevels& levels, double logPressure);

// The same within the segment [i, i+1] known to hold ln p.
EnvironmentPoint environmentInSegment(const ThermodynamicLevels& levels, std::size_t i, double logPressure);

// The three below are inline: lifts, layer means and integrals call them at
// every point.

// The environment's temperature and dew point (K) within the segment
// [i, i+1] known to hold ln p, linear in ln p: what environmentInSegment
// gives without the virtual temperature and height.
struct TemperatureAndDewpoint {
    double temperatureK, dewpointK;
};
inline TemperatureAndDewpoint temperatureAndDewpointInSegment(const ThermodynamicLevels& levels, std::size_t i,
                                                              double logPressure) {
    const double fraction = (logPressure - levels.logPressure[i]) / (levels.logPressure[i + 1] - levels.logPressure[i]);
    return {levels.temperatureK[i] + fraction * (levels.temperatureK[i + 1] - levels.temperatureK[i]),
            levels.dewpointK[i] + fraction * (levels.dewpointK[i + 1] - levels.dewpointK[i])};
}

// ln p of a pressure within the segment [i, i+1], from the level i's.
inline double logPressureInSegment(const ThermodynamicLevels& levels, std::size_t i, double pressureHpa) {
    return levels.logPressure[i] + logOfRatio(pressureHpa, levels.pressureHpa[i]);
}

// The environment's virtual temperature (K) within the segment [i, i+1]:
// the levels' own, linear in ln p between them (what buoyancy is measured
// against).
inline double virtualTemperatureInSegment(const ThermodynamicLevels& levels, std::size_t i, double logPressure) {
    const double fraction = (logPressure - levels.logPressure[i]) / (levels.logPressure[i + 1] - levels.logPressure[i]);
    return levels.virtualTemperatureK[i] +
           fraction * (levels.virtualTemperatureK[i + 1] - levels.virtualTemperatureK[i]);
}

// The logarithm of pressure at a height above ground, NaN outside.
double logPressureAtHeight(const ThermodynamicLevels& levels, double heightAglM);

// The height above ground at a logarithm of pressure, NaN outside.
double heightAtLogPressure(const ThermodynamicLevels& levels, double logPressure);

}  // namespace vivezeru5::forecast_parameters
