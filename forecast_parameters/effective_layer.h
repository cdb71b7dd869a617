// The effective inflow layer (Thompson, Mead and Edwards 2007, Wea.
// Forecasting 22, 102–115): the levels whose parcels could feed a storm.
#pragma once

#include "forecast_parameters/layer_depths.h"
#include "forecast_parameters/parameter_set.h"
#include "forecast_parameters/parcel_lift.h"
#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters {

struct EffectiveLayer {
    ParameterValue bottom, top;  // heights above ground (m)
};

// The first run of levels, from the ground up, whose own parcels have CAPE
// >= 100 J/kg and CIN >= -250 J/kg: its first level is sought within the
// 300 hPa above the surface (where the most-unstable parcel is sought), and
// the run goes on upwards until a level fails. No layer when the
// most-unstable parcel itself fails (its level would otherwise be one).
// The parcels of the surface and of the most-unstable level (starting at
// `mostUnstableHpa`), lifted already, are not lifted again.
//
// Where the sounding ends before a level's parcel is decided (buoyant at
// the top with less CAPE so far, or without an LFC so far and able to find
// one above), the run ends there: its top carries PartialLayer. Where that
// befalls the most-unstable parcel or a level before the bottom is found,
// or where the sounding ends inside the search, there is no telling whether
// a layer exists: both NaN with LayerNotReached.
EffectiveLayer effectiveInflowLayer(const Profile& profile, const ParcelValues& mostUnstable, double mostUnstableHpa,
                                    const ParcelValues& surface);

}  // namespace vivezeru5::forecast_parameters
