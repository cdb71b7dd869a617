#include "forecast_parameters/effective_layer.h"

#include <limits>

#include "forecast_parameters/parcel_starts.h"

namespace vivezeru5::forecast_parameters {

namespace {

bool feedsStorm(const ParcelValues& parcel) {
    return parcel.cape.value >= kEffectiveCapeJkg && parcel.cin.value >= kEffectiveCinJkg;
}

}  // namespace

EffectiveLayer effectiveInflowLayer(const Profile& profile, const ParcelValues& mostUnstable, double mostUnstableHpa,
                                    const ParcelValues& surface) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const ParameterValue none{kNaN, ParameterOutcome::NoEffectiveLayer};
    if (mostUnstable.cape.outcome == ParameterOutcome::MissingInput)
        return {{kNaN, ParameterOutcome::MissingInput}, {kNaN, ParameterOutcome::MissingInput}};
    if (!feedsStorm(mostUnstable))
        return {none, none};
    const ThermodynamicLevels& levels = profile.thermo;
    const double searchTop = profile.surfacePressureHpa - kMostUnstableDepthHpa;
    // A level's parcel starts with the level's temperature and mixing ratio,
    // as the surface parcel and the most-unstable one do.
    auto levelFeedsStorm = [&](std::size_t i) {
        if (levels.pressureHpa[i] == mostUnstableHpa)
            return feedsStorm(mostUnstable);
        if (i == 0 && levels.pressureHpa[0] == profile.surfacePressureHpa)
            return feedsStorm(surface);
        const ParcelStart start{levels.pressureHpa[i], levels.temperatureK[i], levels.mixingRatio[i],
                                levels.dewpointK[i]};
        return parcelMeets(profile, start, kEffectiveCapeJkg, kEffectiveCinJkg);
    };
    std::size_t bottom = levels.size(), top = levels.size();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (bottom == levels.size() && levels.pressureHpa[i] < searchTop)
            break;
        if (levelFeedsStorm(i)) {
            if (bottom == levels.size())
                bottom = i;
            top = i;
        } else if (bottom != levels.size()) {
            break;
        }
    }
    if (bottom == levels.size())
        return {none, none};
    const ParameterOutcome computed =
        profile.heightsReconstructed ? ParameterOutcome::HeightsReconstructed : ParameterOutcome::Computed;
    return {{levels.heightAglM[bottom], computed}, {levels.heightAglM[top], computed}};
}

}  // namespace vivezeru5::forecast_parameters
