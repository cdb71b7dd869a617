// Winds over layers measured in height above ground: interpolation, the
// mean wind, bulk shear, the Bunkers storm motions and storm-relative
// helicity. Every function takes the levels that have a wind, heights above
// ground strictly rising, and answers NaN where the profile does not reach
// the layer (never an extrapolation).
#pragma once

#include <cstddef>

#include "sounding/wind.h"

namespace vivezeru5::forecast_parameters {

using sounding::WindVector;

// Levels with a wind: `count` heights above ground (m), strictly rising, and
// the wind's components (m/s) at each.
struct WindProfile {
    const double* heightAglM = nullptr;
    const double* uMs = nullptr;
    const double* vMs = nullptr;
    std::size_t count = 0;
};

using sounding::windComponents;

// The wind at a height, linear in height between the levels around it; NaN
// outside the levels.
WindVector windAt(const WindProfile& winds, double heightAglM);

// The mean of the wind over [bottom, top] in height, not weighted by
// pressure or density: the integral of the wind, linear in height between
// the levels and at the layer's interpolated ends, over the layer's depth.
// Each level of the layer thus stands for half the depth to each of its
// neighbours. A layer of no depth gives the wind at that height; a top below
// the bottom gives NaN.
WindVector meanWind(const WindProfile& winds, double bottomM, double topM);

// The wind at the top less the wind at the bottom.
WindVector bulkShear(const WindProfile& winds, double bottomM, double topM);

struct StormMotion {
    WindVector rightMover;
    WindVector leftMover;
};

inline constexpr double kBunkersDeviationMs = 7.5;

// Bunkers, Klimowski, Zeitler, Thompson and Weisman (2000, Wea. Forecasting
// 15, 61–79), the "internal dynamics" method: the 0-6 km mean wind, 7.5 m/s to either side of the
// shear from the 0-0.5 km mean to the 5.5-6 km mean (the right mover to the
// right of that shear, looking along it). Without that shear (both means
// equal) no side is defined and both movers are the mean wind.
StormMotion bunkersMotion(const WindProfile& winds);

struct Helicity {
    double positiveM2s2 = 0.0;
    double negativeM2s2 = 0.0;
    double totalM2s2 = 0.0;
};

// Storm-relative helicity (Davies-Jones, Burgess and Foster 1990, 16th Conf.
// on Severe Local Storms; Markowski and Richardson 2010, Mesoscale
// Meteorology in Midlatitudes, 230–231) of the layer [bottom, top] against a
// storm moving at `storm`: minus the integral of the vertical component of (wind - storm)
// x d(wind)/dz, the wind linear in height between the levels (exact for such
// a hodograph: twice the area the storm-relative wind sweeps, positive where
// the hodograph turns clockwise). `positive` and `negative` sum the
// contributions of each part between levels by their sign; `total` is their
// sum. NaN where the layer is not reached or the storm motion is NaN.
Helicity stormRelativeHelicity(const WindProfile& winds, double bottomM, double topM, WindVector storm);

// Copies the levels of `count` heights (m) and wind components (m/s) that
// the functions above can use into the three `kept*` arrays (room for
// `count` each): those whose height and components are all numbers, each
// height above the last one kept. Heights are kept as given. Returns how
// many were kept.
std::size_t keepUsableWinds(const double* heightM, const double* uMs, const double* vMs, std::size_t count,
                            double* keptHeightM, double* keptUMs, double* keptVMs);

}  // namespace vivezeru5::forecast_parameters
