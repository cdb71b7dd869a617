// Downdraft CAPE (Emanuel 1994, Atmospheric Convection; Gilmore and Wicker
// 1998, Mon. Wea. Rev. 126, 943–958): the energy a saturated parcel gains
// sinking from the driest layer of the lower troposphere to the ground.
#pragma once

#include "forecast_parameters/parameter_set.h"
#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters {

// Of the 100 hPa layers whose bottom is a level within 400 hPa of the
// surface, the one of least mean equivalent potential temperature (averaged
// over pressure, by Simpson's rule between levels); a parcel at the wet-bulb temperature of the
// layer's middle descends the pseudo-adiabat to the surface, and the area
// Rd ∫ (Tv,env − Tv,parcel) d ln p (the parcel saturated) is reported,
// positive for a parcel colder than its surroundings and 0 below that.
// Where the sounding ends below the top of a layer the search would take,
// the least of the layers it holds, with PartialLayer (LayerNotReached
// without any).
ParameterValue downdraftCape(const Profile& profile);

}  // namespace vivezeru5::forecast_parameters
