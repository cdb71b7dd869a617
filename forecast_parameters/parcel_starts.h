// Where the mixed-layer and most-unstable parcels start: the mean of the
// lowest 100 hPa (Craven, Jewell and Brooks 2002, Wea. Forecasting 17,
// 885–890) and the level of highest θE in the lowest 300 hPa (Thompson et
// al. 2007, as for the effective inflow layer).
#pragma once

#include "forecast_parameters/layer_depths.h"
#include "forecast_parameters/parcel_lift.h"
#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters {

// The mean potential temperature and mixing ratio of the lowest 100 hPa
// (each averaged over pressure, by Simpson's rule between the levels and the
// layer's top), at the surface pressure. Pressure NaN when the
// thermodynamic profile does not start at the surface or ends inside the
// layer.
ParcelStart mixedLayerParcel(const Profile& profile);

// The level of highest equivalent potential temperature within 300 hPa of
// the surface. Pressure NaN when no level lies there.
ParcelStart mostUnstableParcel(const Profile& profile);

}  // namespace vivezeru5::forecast_parameters
