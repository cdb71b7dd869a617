// How fast the environment cools with height, from its virtual temperature.
#pragma once

#include "forecast_parameters/parameter_set.h"
#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters {

// The environment at a height above ground or at a pressure (hPa), NaN
// fields outside the thermodynamic profile: the bounds of lapse rates, formed
// once where two layers share one.
EnvironmentPoint environmentAtHeight(const Profile& profile, double heightAglM);
EnvironmentPoint environmentAtPressure(const Profile& profile, double pressureHpa);

// (Tv,bottom − Tv,top) / (z,top − z,bottom) in K/km between two points of
// the environment; LayerNotReached when the thermodynamic profile does not
// hold both.
ParameterValue lapseRateBetween(const Profile& profile, const EnvironmentPoint& bottom, const EnvironmentPoint& top);

}  // namespace vivezeru5::forecast_parameters
