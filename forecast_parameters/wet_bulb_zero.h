// The height of the wet-bulb zero: where the wet-bulb temperature (by
// Normand's rule: up the dry adiabat to the condensation level, down the
// pseudo-adiabat to where the air was) is 0 °C.
#pragma once

#include "forecast_parameters/parameter_set.h"
#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters {

// The lowest height above ground where the wet-bulb temperature, rising
// from the surface, falls to 0 °C (0 m when it is not above 0 °C at the
// surface): found between the two levels around it by regula falsi on the
// wet-bulb temperature of the environment in ln p, to 0.01 K.
ParameterValue wetBulbZeroHeight(const Profile& profile);

}  // namespace vivezeru5::forecast_parameters
