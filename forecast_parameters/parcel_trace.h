// The path of a parcel as its CAPE is computed (liftFrom): from its start
// dry-adiabatically to its lifting condensation level, then along the
// pseudo-adiabat, as a virtual temperature at any pressure, for a diagram
// to draw the parcel whose values the calculation reports.
#pragma once

#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/parcel_lift.h"
#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters {

// The parcels the calculation lifts.
enum class ParcelKind { SurfaceBased, MixedLayer, MostUnstable };

// Where parcel `kind` of the profile starts, as computeParameters starts
// it; pressure NaN when the profile gives no such parcel.
ParcelStart parcelStartOf(const Profile& profile, ParcelKind kind);

class ParcelTrace {
public:
    explicit ParcelTrace(const ParcelStart& start);

    double startPressureHpa() const { return start_.pressureHpa; }
    // NaN when the start is.
    double lclPressureHpa() const { return lcl_.pressureHpa; }

    // The parcel's virtual temperature (K) at `pressureHpa`: with its own
    // mixing ratio at and below the condensation level, saturated above it.
    // NaN below the start and where the pseudo-adiabat is not followed
    // (see followPseudoAdiabatLogK).
    double virtualTemperatureK(double pressureHpa) const;

private:
    ParcelStart start_;
    double theta_;
    CondensationLevel lcl_;
};

}  // namespace vivezeru5::forecast_parameters
