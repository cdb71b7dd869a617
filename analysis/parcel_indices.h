// The parcel indices: the lifted and Showalter indices of parcels lifted as
// the parcel energy lifts them, step by step along the moist adiabat, where
// the method's indices take one linear step from the condensation level to
// 500 hPa. Computed only when a caller asks for the analysis's findings.
#pragma once

#include "analysis/standard_levels.h"
#include "records/derived_outcome.h"
#include "records/sounding_station.h"

namespace vivezeru5 {

// The 500 hPa environment temperature less that of the surface parcel (to
// the station's LCL on the dry adiabat, on the moist adiabat of its θE
// above) and of the 850 hPa parcel (its LCL found as the surface parcel's
// is), in K. Needs the station's LCL stored; missing inputs give
// meaningless numbers, which the outcomes flag.
ParcelIndexValues liftParcelIndices(const SoundingStation& station, const StandardLevelValues& standard);

// The outcome of each parcel index: missing_level when the block's index of
// the same parcel was formed from a missing value, the surface parcel's LCL
// flag when its LCL means nothing, nan for NaN, otherwise computed.
std::array<DerivedOutcome, kParcelIndexCount> classifyParcelIndices(const ParcelIndexValues& values,
                                                                    const StationOutcomes& outcomes);

// Whether the block's one-step index disagrees with the parcel index of the
// same parcel: the other sign, or more than kParcelIndexTolerance apart.
inline constexpr float kParcelIndexTolerance = 3.0f;  // K
bool parcelDisagrees(float oneStepIndex, float parcelIndex);

}  // namespace vivezeru5
