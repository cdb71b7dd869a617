// The companion's C enumerations give the core's numbers to hosts: an
// outcome or a parcel index crosses the C API as the number the analysis
// stores, so each must be the core's. The build stops when one differs.
#include "records/derived_outcome.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {
namespace {

constexpr bool sameOutcome(DerivedOutcome core, vivezeru5_outcome companion) {
    return static_cast<int>(core) == static_cast<int>(companion);
}

static_assert(sameOutcome(DerivedOutcome::Computed, VIVEZERU5_COMPUTED));
static_assert(sameOutcome(DerivedOutcome::MissingLevel, VIVEZERU5_MISSING_LEVEL));
static_assert(sameOutcome(DerivedOutcome::NotANumber, VIVEZERU5_NOT_A_NUMBER));
static_assert(sameOutcome(DerivedOutcome::NotReached, VIVEZERU5_NOT_REACHED));
static_assert(sameOutcome(DerivedOutcome::WholeSoundingCin, VIVEZERU5_NO_LFC));
static_assert(sameOutcome(DerivedOutcome::NoEquilibriumLevel, VIVEZERU5_EL_NOT_FOUND));
static_assert(sameOutcome(DerivedOutcome::ParcelDisagrees, VIVEZERU5_PARCEL_DISAGREES));
static_assert(sameOutcome(DerivedOutcome::LfcBelowLcl, VIVEZERU5_LFC_BELOW_LCL));
static_assert(kDerivedOutcomeCount == VIVEZERU5_OUTCOME_COUNT);

static_assert(kSurfaceParcelIndex == VIVEZERU5_PARCEL_LIFTED_INDEX);
static_assert(kShowalterParcelIndex == VIVEZERU5_PARCEL_SHOWALTER_INDEX);
static_assert(kParcelIndexCount == VIVEZERU5_PARCEL_INDEX_COUNT);

}  // namespace
}  // namespace vivezeru5
