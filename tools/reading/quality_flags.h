// Quality flags of a station's derived values: the outcome the library's
// analysis reached for each (vivezeru5/vivezeru5_reading.h), as the tool
// shows it. The blocks keep every value as the method computes it; a flag
// says whether a value means nothing (computed from a missing level, not a
// number, not reached, a CIN without an LFC) or is a real value with a caveat.
#pragma once

#include <array>
#include <iterator>
#include <string_view>

#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {

// The derived values the tool shows (derivedValueCount): the block's and the parcel indices.
inline constexpr int kFlaggedValueCount = VIVEZERU5_DERIVED_COUNT + VIVEZERU5_PARCEL_INDEX_COUNT;

// A vivezeru5_outcome; VIVEZERU5_COMPUTED carries no flag.
using QualityFlag = int;
inline constexpr QualityFlag kNoFlag = VIVEZERU5_COMPUTED;

using StationFlags = std::array<QualityFlag, kFlaggedValueCount>;

// The flag's name ("missing_level", ...); empty for no flag.
inline std::string_view flagName(QualityFlag flag) { return outcome_flag(static_cast<Outcome>(flag)); }

// One sentence saying why a value carries the flag; empty for no flag.
inline std::string_view flagReason(QualityFlag flag) { return outcome_reason(static_cast<Outcome>(flag)); }

// Whether a value with this flag means nothing: null in JSON.
inline bool flagMeansNothing(QualityFlag flag) { return !outcome_meaningful(static_cast<Outcome>(flag)); }

// Every flag, in the order in which the notes under a station explain them.
inline constexpr QualityFlag kAllFlags[] = {
    VIVEZERU5_MISSING_LEVEL, VIVEZERU5_NOT_A_NUMBER,     VIVEZERU5_NO_LFC,        VIVEZERU5_EL_NOT_FOUND,
    VIVEZERU5_NOT_REACHED,   VIVEZERU5_PARCEL_DISAGREES, VIVEZERU5_LFC_BELOW_LCL};
static_assert(std::size(kAllFlags) == VIVEZERU5_OUTCOME_COUNT - 1, "every flag has a note");

}  // namespace vivezeru5::cli
