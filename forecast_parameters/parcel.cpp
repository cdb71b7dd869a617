#include "forecast_parameters/parcel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/parcel_lift.h"
#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLiftedIndexPressureHpa = 500.0;
constexpr double kShallowCapeTopM = 3000.0;

ParameterValue missing(ParameterOutcome outcome) { return {kNaN, outcome}; }

// The parcel's temperature and virtual temperature as it climbs.
struct ParcelState {
    double logPressure;
    double temperatureK;
    double virtualTemperatureK;
};

// Areas of one segment of the path split at a crossing of zero buoyancy.
struct Segment {
    double lowerLog, upperLog;          // ln p at its bottom and top
    double lowerBuoyancy, upperBuoyancy;
};

// Buoyant and negative areas (K in ln p) of a segment, and where buoyancy
// crosses zero (NaN when it does not change sign).
struct SegmentAreas {
    double positive, negative, crossingLog;
};

SegmentAreas areasOf(const Segment& s) {
    const double depth = s.lowerLog - s.upperLog;
    const double a = s.lowerBuoyancy, b = s.upperBuoyancy;
    if (a >= 0.0 && b >= 0.0)
        return {0.5 * (a + b) * depth, 0.0, kNaN};
    if (a <= 0.0 && b <= 0.0)
        return {0.0, 0.5 * (a + b) * depth, kNaN};
    const double fraction = a / (a - b);
    const double lowerPart = 0.5 * a * fraction * depth, upperPart = 0.5 * b * (1.0 - fraction) * depth;
    const double crossing = s.lowerLog - fraction * depth;
    return a > 0.0 ? SegmentAreas{lowerPart, upperPart, crossing} : SegmentAreas{upperPart, lowerPart, crossing};
}

// The points of the path above the start: levels and up to three extra
// pressures (condensation level, 500 hPa, 3 km), in order of falling ln p.
class PathPoints {
public:
    PathPoints(const ThermodynamicLevels& levels, double startLog, std::array<double, 3> extras)
        : levels_(levels), extras_(extras) {
        for (double& extra : extras_)
            if (std::isnan(extra))
                extra = -std::numeric_limits<double>::infinity();
        std::sort(extras_.begin(), extras_.end(), [](double x, double y) { return x > y; });
        while (nextLevel_ < levels.size() && levels.logPressure[nextLevel_] >= startLog)
            ++nextLevel_;
        while (nextExtra_ < extras_.size() && !(extras_[nextExtra_] < startLog))
            ++nextExtra_;
    }
    // The next point's ln p and whether it is a level (its index in `level`).
    bool next(double& logPressure, std::size_t& level) {
        const bool haveLevel = nextLevel_ < levels_.size();
        const bool haveExtra = nextExtra_ < extras_.size() && extras_[nextExtra_] >= levels_.logPressure.back();
        if (!haveLevel && !haveExtra)
            return false;
        if (haveExtra && (!haveLevel || extras_[nextExtra_] > levels_.logPressure[nextLevel_])) {
            logPressure = extras_[nextExtra_++];
            level = levels_.size();
            return true;
        }
        if (haveExtra && extras_[nextExtra_] == levels_.logPressure[nextLevel_])
            ++nextExtra_;
        logPressure = levels_.logPressure[nextLevel_];
        level = nextLevel_++;
        return true;
    }

private:
    const ThermodynamicLevels& levels_;
    std::array<double, 3> extras_;
    std::size_t nextLevel_ = 0;
    std::size_t nextExtra_ = 0;
};

double environmentVirtualK(const ThermodynamicLevels& levels, double logPressure, std::size_t level) {
    return level < levels.size() ? levels.virtualTemperatureK[level]
                                 : environmentAtLogPressure(levels, logPressure).virtualTemperatureK;
}

ParameterValue heightValue(double heightM, const Profile& profile) {
    if (std::isnan(heightM))
        return missing(ParameterOutcome::LayerNotReached);
    return {heightM, profile.heightsReconstructed ? ParameterOutcome::HeightsReconstructed : ParameterOutcome::Computed};
}

}  // namespace

ParcelStart environmentParcel(const Profile& profile, double pressureHpa) {
    const EnvironmentPoint point = environmentAtLogPressure(profile.thermo, std::log(pressureHpa));
    if (std::isnan(point.temperatureK))
        return {kNaN, kNaN, kNaN};
    return {pressureHpa, point.temperatureK, mixingRatioOfDewpoint(point.dewpointK, pressureHpa)};
}

ParcelValues liftFrom(const Profile& profile, const ParcelStart& start) {
    const ThermodynamicLevels& levels = profile.thermo;
    const double startLog = std::log(start.pressureHpa);
    if (levels.size() < 2 || std::isnan(start.temperatureK) || !(startLog <= levels.logPressure[0]) ||
        !(startLog >= levels.logPressure.back())) {
        const ParameterValue none = missing(ParameterOutcome::MissingInput);
        return {none, none, none, none, none, none, none};
    }
    const double theta = potentialTemperatureK(start.temperatureK, start.pressureHpa);
    const double dewpointK = dewpointOfMixingRatioK(start.mixingRatio, start.pressureHpa);
    const CondensationLevel lcl = liftingCondensationLevel(start.temperatureK, dewpointK, start.pressureHpa);
    const double lclLog = std::log(lcl.pressureHpa);
    const double shallowTopLog = logPressureAtHeight(levels, kShallowCapeTopM);
    const double liftedIndexLog = std::log(kLiftedIndexPressureHpa);
    PathPoints path(levels, startLog, {lclLog, liftedIndexLog, shallowTopLog});

    auto parcelAt = [&](const ParcelState& below, double logPressure) {
        ParcelState state{logPressure, 0.0, 0.0};
        if (logPressure >= lclLog) {
            state.temperatureK = theta * std::exp(kPoissonExponent * (logPressure - std::log(kReferencePressureHpa)));
            state.virtualTemperatureK = virtualTemperatureK(state.temperatureK, start.mixingRatio);
        } else {
            const double fromLog = below.logPressure > lclLog ? lclLog : below.logPressure;
            const double fromK = below.logPressure > lclLog ? lcl.temperatureK : below.temperatureK;
            state.temperatureK = followPseudoAdiabatLogK(fromK, fromLog, logPressure);
            const double pressure = std::exp(logPressure);
            state.virtualTemperatureK = virtualTemperatureK(
                state.temperatureK,
                mixingRatioOfVapourPressure(saturationVapourPressureHpa(state.temperatureK), pressure));
        }
        return state;
    };

    ParcelState parcel{startLog, start.temperatureK, virtualTemperatureK(start.temperatureK, start.mixingRatio)};
    double buoyancy = parcel.virtualTemperatureK - environmentVirtualK(levels, startLog, levels.size());
    double cin = 0.0, cape = 0.0, shallowCape = 0.0;
    double lfcLog = kNaN, elLog = kNaN, liftedIndex = kNaN;
    if (startLog == liftedIndexLog)
        liftedIndex = -buoyancy;
    bool buoyantAtTop = false;
    double logPressure = 0.0;
    std::size_t level = 0;
    while (path.next(logPressure, level)) {
        const ParcelState upper = parcelAt(parcel, logPressure);
        const double upperBuoyancy = upper.virtualTemperatureK - environmentVirtualK(levels, logPressure, level);
        const Segment segment{parcel.logPressure, logPressure, buoyancy, upperBuoyancy};
        const SegmentAreas areas = areasOf(segment);
        const bool aboveLcl = segment.lowerLog <= lclLog;
        const bool belowShallowTop = !(segment.upperLog < shallowTopLog);
        if (std::isnan(lfcLog)) {
            if (aboveLcl && (buoyancy > 0.0 || upperBuoyancy > 0.0)) {
                lfcLog = buoyancy >= 0.0 ? segment.lowerLog : areas.crossingLog;
                cin += buoyancy > 0.0 ? 0.0 : areas.negative;
                cape += areas.positive;
                if (belowShallowTop)
                    shallowCape += areas.positive;
            } else {
                cin += areas.negative;
            }
        } else {
            cape += areas.positive;
            if (belowShallowTop)
                shallowCape += areas.positive;
        }
        if (!std::isnan(lfcLog) && buoyancy > 0.0 && upperBuoyancy <= 0.0)
            elLog = std::isnan(areas.crossingLog) ? segment.upperLog : areas.crossingLog;
        buoyantAtTop = upperBuoyancy > 0.0;
        if (logPressure == liftedIndexLog)
            liftedIndex = -upperBuoyancy;
        parcel = upper;
        buoyancy = upperBuoyancy;
    }

    ParcelValues values;
    values.lclHeight = heightValue(heightAtLogPressure(levels, lclLog), profile);
    values.liftedIndex = std::isnan(liftedIndex) ? missing(ParameterOutcome::LayerNotReached)
                                                 : ParameterValue{liftedIndex, ParameterOutcome::Computed};
    if (std::isnan(lfcLog)) {
        values.cape = values.cin = values.cape3km = {0.0, ParameterOutcome::NoLfc};
        values.lfcHeight = values.elHeight = missing(ParameterOutcome::NoLfc);
        return values;
    }
    values.cape = {kDryAirGasConstant * cape, ParameterOutcome::Computed};
    values.cin = {kDryAirGasConstant * cin, ParameterOutcome::Computed};
    values.lfcHeight = heightValue(heightAtLogPressure(levels, lfcLog), profile);
    values.elHeight = buoyantAtTop ? missing(ParameterOutcome::LayerNotReached)
                                   : heightValue(heightAtLogPressure(levels, elLog), profile);
    values.cape3km = std::isnan(shallowTopLog) ? missing(ParameterOutcome::LayerNotReached)
                                               : heightValue(kDryAirGasConstant * shallowCape, profile);
    return values;
}

ParcelSummary liftParcel(const ProfileArrays& arrays, double startPressureHpa) {
    Profile profile;
    buildProfile(arrays, profile);
    const ParcelValues values = liftFrom(profile, environmentParcel(profile, startPressureHpa));
    ParameterOutcome outcome = values.cape.outcome;
    if (outcome == ParameterOutcome::Computed && profile.heightsReconstructed)
        outcome = ParameterOutcome::HeightsReconstructed;
    return {values.cape.value,      values.cin.value,         values.lclHeight.value, values.lfcHeight.value,
            values.elHeight.value,  values.liftedIndex.value, values.cape3km.value,   outcome};
}

}  // namespace vivezeru5::forecast_parameters
