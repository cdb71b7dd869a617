// How fast the environment cools with height, from its virtual temperature.
#pragma once

#include "forecast_parameters/parameter_set.h"
#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters {

// (Tv,bottom − Tv,top) / (z,top − z,bottom) in K/km between two heights
// above ground; LayerNotReached when the thermodynamic profile does not
// hold both.
ParameterValue lapseRateBetweenHeights(const Profile& profile, double bottomM, double topM);

// The same between two pressures (hPa).
ParameterValue lapseRateBetweenPressures(const Profile& profile, double bottomHpa, double topHpa);

}  // namespace vivezeru5::forecast_parameters
