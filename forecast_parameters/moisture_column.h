// Precipitable water of a formed profile (the step behind moisture.h).
#pragma once

#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters {

// ∫ w dp / g (mm) from `bottomHpa` up to `topHpa`, trapezoidal in pressure
// between the levels and the layer's ends (their dew points interpolated in
// ln p). NaN when the thermodynamic profile does not hold the layer.
double precipitableWaterBetween(const ThermodynamicLevels& levels, double bottomHpa, double topHpa);

}  // namespace vivezeru5::forecast_parameters
