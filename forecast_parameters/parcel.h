// A parcel lifted from one pressure of a profile: dry-adiabatically to its
// lifting condensation level, then along the pseudo-adiabat; its buoyancy
// from the virtual temperatures of parcel and environment (Doswell and
// Rasmussen 1994).
#pragma once

#include "forecast_parameters/parameter_set.h"

namespace vivezeru5::forecast_parameters {

struct ParcelSummary {
    double capeJkg;       // positive area from the LFC to the highest EL
    double cinJkg;        // negative area below the LFC (<= 0)
    double lclHeightM;    // above ground
    double lfcHeightM;    // above ground; NaN without an LFC
    double elHeightM;     // above ground; NaN without an LFC
    double liftedIndexK;  // environment less parcel virtual temperature at 500 hPa
    double cape3kmJkg;    // positive area below 3 km above ground
    ParameterOutcome outcome;
};

// The parcel that starts with the environment's temperature and dew point at
// `startPressureHpa` (interpolated in the logarithm of pressure between the
// levels around it). NaN values with MissingInput when the profile has no
// usable level there.
ParcelSummary liftParcel(const ProfileArrays& profile, double startPressureHpa);

}  // namespace vivezeru5::forecast_parameters
