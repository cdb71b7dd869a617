// The water a column holds: precipitable water, (1/(ρw g)) ∫ w dp (AMS
// Glossary of Meteorology, "precipitable water").
#pragma once

#include "forecast_parameters/parameter_set.h"

namespace vivezeru5::forecast_parameters {

// Precipitable water (mm) between two pressures, from the mixing ratio of
// the dew point (linear in ln p between levels), by Simpson's rule in
// ln p. A NaN bottom means the surface (the
// first usable level), a NaN top the highest level with a dew point. NaN when
// the profile does not reach the layer or has no dew point in it.
double precipitableWaterMm(const ProfileArrays& profile, double bottomHpa, double topHpa);

}  // namespace vivezeru5::forecast_parameters
