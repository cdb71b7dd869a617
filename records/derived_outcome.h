// What the analysis reached for each derived value of a station.
#pragma once

#include <array>

#include "records/sounding_station.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {

// The first that applies, in this order of precedence (numbered as the
// companion library's vivezeru5_outcome).
enum class DerivedOutcome : int {
    Computed = VIVEZERU5_COMPUTED,
    MissingLevel = VIVEZERU5_MISSING_LEVEL,        // computed from a level value the sounding lacks (-9999, a 9999 height)
    NotANumber = VIVEZERU5_NOT_A_NUMBER,           // NaN
    NotReached = VIVEZERU5_NOT_REACHED,            // 0: the analysis ended before it, or it does not apply
    WholeSoundingCin = VIVEZERU5_NO_LFC,           // CIN summed over every level above the LCL: no LFC
    NoEquilibriumLevel = VIVEZERU5_EL_NOT_FOUND,   // CAPE accumulated without an EL, and what is formed from it
    ParcelDisagrees = VIVEZERU5_PARCEL_DISAGREES,  // a one-step index of another sign than its parcel index, or far off
    LfcBelowLcl = VIVEZERU5_LFC_BELOW_LCL,         // an LFC at a greater pressure than the LCL, and what is formed from it
};

// The outcomes of a station's 19 derived values, in slot order.
using StationOutcomes = std::array<DerivedOutcome, kDerivedValues>;

// The parcel indices (enum vivezeru5_parcel_index), which no block holds:
// the surface and 850 hPa parcels lifted along the moist adiabat, the 500 hPa
// environment less the parcel (K), and the outcome of each.
inline constexpr int kParcelIndexCount = VIVEZERU5_PARCEL_INDEX_COUNT;
using ParcelIndexValues = std::array<float, kParcelIndexCount>;

struct ParcelIndices {
    ParcelIndexValues values{};
    std::array<DerivedOutcome, kParcelIndexCount> outcomes{};
};

// What the analysis found for one station, when a caller asks.
struct StationFindings {
    StationOutcomes outcomes{};
    ParcelIndices parcelIndices{};
};

}  // namespace vivezeru5
