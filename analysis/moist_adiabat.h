// The lifted parcel's moist adiabat: its saturation mixing ratio and the
// search for its temperature at a pressure.
#pragma once

#include <optional>

#include "analysis/moist_adiabat_estimate.h"

namespace vivezeru5 {

// Saturation mixing ratio (g/kg) at `kelvin` and `pressure` (hPa), from
// es = 6.1078·exp(17.2693882·t / (t + 237.3)) hPa; 0 at 999 K and above.
float saturationMixingRatio(float kelvin, float pressure);

// Temperature (K) on the moist adiabat of equivalent potential temperature
// `thetaE` at `pressure` (hPa): a bisection from 253.16 K in at most twelve
// tries with steps 60, 30, 15, … K, accepting a try whose residual is below
// 0.01 K. When `capped`, a trial temperature above 320 K gives no value.
// The bisection's trials form a fixed tree and its residual falls as the
// trial temperature rises, so the two trials on either side of a first guess
// of the result mostly decide where it ends; where they do not, or where the
// residual is not known to fall, the tries are walked as by
// moistParcelTemperatureByWalk. Each try's verdict comes from a cheap
// exponential whenever its error bound proves the verdict, and from the
// platform's exp otherwise. The result is the same as
// moistParcelTemperatureExactly's for every input.
std::optional<float> moistParcelTemperature(float pressure, float thetaE, bool capped);

// The moist adiabat of one θE, searched at the many pressures of a sounding:
// what depends on θE alone is found once. temperatureAt(pressure, capped)
// is moistParcelTemperature(pressure, thetaE, capped) for every input.
class MoistAdiabat {
public:
    explicit MoistAdiabat(float thetaE);
    std::optional<float> temperatureAt(float pressure, bool capped) const;

private:
    float thetaE_;
    MoistAdiabatEstimate estimate_;
};

// The reach of the search's trial temperatures (K): 253.16 ± 120, which no
// trial reaches.
inline constexpr double kColdestMoistTrialBound = 133.16;
inline constexpr double kWarmestMoistTrialBound = 373.16;

// The tries of the bisection along the path towards the first guess, every
// one of them: the search where the bracket does not decide.
std::optional<float> moistParcelTemperatureByWalk(float pressure, float thetaE, bool capped);

// The method as written, the reference for moistParcelTemperature: each try
// after the verdict of the one before, evaluated with the platform's exp.
std::optional<float> moistParcelTemperatureExactly(float pressure, float thetaE, bool capped);

}  // namespace vivezeru5
