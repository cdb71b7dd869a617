// Winds over layers measured in height above ground: interpolation, the
// mean wind, bulk shear, the Bunkers storm motions and storm-relative
// helicity. Every function takes the levels that have a wind, heights above
// ground strictly rising, and answers NaN where the profile does not reach
// the layer (never an extrapolation).
#pragma once

#include <cstddef>

namespace vivezeru5::forecast_parameters {

struct WindVector {
    double uMs = 0.0;  // towards the east
    double vMs = 0.0;  // towards the north
};

// Levels with a wind: `count` heights above ground (m), strictly rising, and
// the wind's components (m/s) at each.
struct WindProfile {
    const double* heightAglM = nullptr;
    const double* uMs = nullptr;
    const double* vMs = nullptr;
    std::size_t count = 0;
};

// The components of a wind blowing from `directionDeg` at `speedMs`.
WindVector windComponents(double directionDeg, double speedMs);

// The wind at a height, linear in height between the levels around it.
WindVector windAt(const WindProfile& winds, double heightAglM);

// The mean of the wind over [bottom, top], each level of the layer (and the
// layer's ends, interpolated) weighted by the height it stands for.
WindVector meanWind(const WindProfile& winds, double bottomM, double topM);

// The wind at the top less the wind at the bottom.
WindVector bulkShear(const WindProfile& winds, double bottomM, double topM);

struct StormMotion {
    WindVector rightMover;
    WindVector leftMover;
};

// Bunkers et al. (2000): the 0-6 km mean wind, 7.5 m/s to either side of the
// shear from the 0-0.5 km mean to the 5.5-6 km mean.
StormMotion bunkersMotion(const WindProfile& winds);

struct Helicity {
    double positiveM2s2 = 0.0;
    double negativeM2s2 = 0.0;
    double totalM2s2 = 0.0;
};

// Storm-relative helicity of the layer [bottom, top] against a storm moving
// at `storm`.
Helicity stormRelativeHelicity(const WindProfile& winds, double bottomM, double topM, WindVector storm);

}  // namespace vivezeru5::forecast_parameters
