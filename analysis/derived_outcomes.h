// The outcome of each derived value, from what the analysis steps report
// (where the freezing search ended and whether its inputs were there, whether
// the indices were formed, whether the mean wind or the surface parcel met a
// missing value, how far the parcel energy went) and the values they stored.
// Computed only when a caller asks for it.
#pragma once

#include "analysis/mean_wind.h"
#include "analysis/parcel_energy.h"
#include "analysis/standard_levels.h"
#include "records/derived_outcome.h"
#include "records/sounding_station.h"

namespace vivezeru5 {

// What the analysis steps reported of one station, and its parcel indices,
// which the one-step indices are checked against.
struct StepOutcomes {
    StandardLevelValues standard;
    MeanWindOutcome meanWind;
    ParcelEnergyOutcome parcel;
    ParcelIndexValues parcelIndices;
};

StationOutcomes classifyDerivedValues(const SoundingStation& station, const StepOutcomes& steps);

}  // namespace vivezeru5
