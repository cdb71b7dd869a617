// A lifted parcel's values and what each outcome means: the lift
// (parcel_lift_loop.h) adds up the areas as parcel_buoyancy.h defines them;
// here they become CAPE, CIN, the LCL, LFC and EL heights and the lifted
// index, and a sounding that ends before the parcel's story does is told
// apart from one that shows it whole.
#include "forecast_parameters/parcel.h"

#include <cmath>
#include <limits>

#include "forecast_parameters/layer_depths.h"
#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/parcel_lift.h"
#include "forecast_parameters/parcel_lift_loop.h"
#include "forecast_parameters/pseudo_adiabat_path.h"
#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

ParameterValue missing(ParameterOutcome outcome) { return {kNaN, outcome}; }

ParameterValue heightValue(double heightM, const Profile& profile) {
    if (std::isnan(heightM)) {
        return missing(ParameterOutcome::LayerNotReached);
    }
    return {heightM,
            profile.heightsReconstructed ? ParameterOutcome::HeightsReconstructed : ParameterOutcome::Computed};
}

}  // namespace

ParcelStart environmentParcel(const Profile& profile, double pressureHpa) {
    const EnvironmentPoint point = environmentAtLogPressure(profile.thermo, std::log(pressureHpa));
    if (std::isnan(point.temperatureK)) {
        return {kNaN, kNaN, kNaN};
    }
    return {pressureHpa, point.temperatureK, mixingRatioOfDewpoint(point.dewpointK, pressureHpa), point.dewpointK};
}

namespace {

// The fastest the air above the top of a sounding is taken to cool (K/km):
// a little faster than the dry-adiabatic 9.75 K/km, as no air cools over a
// deep layer, so that a sounding's rounding does not count as such air.
constexpr double kFastestCoolingKkm = 10.0;

}  // namespace

namespace lift {

// Whether a parcel not buoyant at the top of a sounding that ends below
// 100 hPa could become buoyant between the top and 100 hPa. The air above
// the top is taken to cool at kFastestCoolingKkm: T,top (p/p,top)^(Rd Γ/g)
// (hydrostatic), which its virtual temperature does not fall below whatever
// its moisture. The parcel cools more slowly (dry below its condensation
// level, moist above), so its deficit shrinks all the way up and is least
// at 100 hPa: buoyancy there is the only possibility to rule out.
bool mayTurnBuoyantAboveTop(const ThermodynamicLevels& levels, const ParcelStart& start, const CondensationLevel& lcl,
                            PseudoAdiabatPath& moist) {
    const double topLog = levels.logPressure.back();
    const double pathTopLog = std::log(kParcelPathTopHpa);
    const double coolingExponent = kDryAirGasConstant * kFastestCoolingKkm / 1000.0 / kGravity;
    const double coldestAirK = levels.temperatureK.back() * std::exp(coolingExponent * (pathTopLog - topLog));
    if (std::isnan(lcl.logPressure)) {
        return true;  // no condensation level found: nothing rules buoyancy out
    }
    double parcelK;
    if (lcl.logPressure <= pathTopLog) {
        const double dryK =
            start.temperatureK * std::exp(kPoissonExponent * (pathTopLog - std::log(start.pressureHpa)));
        parcelK = virtualTemperatureK(dryK, start.mixingRatio);
    } else {
        const bool saturatedAtTop = lcl.logPressure >= topLog;
        const double fromLog = saturatedAtTop ? topLog : lcl.logPressure;
        const double fromK = saturatedAtTop ? moist.temperatureAt(topLog) : lcl.temperatureK;
        PseudoAdiabatPath above(fromLog, fromK, pathTopLog);
        parcelK = above.virtualTemperatureAt(pathTopLog);
    }
    return parcelK >= coldestAirK;
}

}  // namespace lift

ParcelValues liftFrom(const Profile& profile, const ParcelStart& start) {
    const lift::LiftTrace trace = lift::traceLift(profile, start, [](double, double, double) { return false; });
    if (!trace.started) {
        const ParameterValue none = missing(ParameterOutcome::MissingInput);
        return {none, none, none, none, none, none, none};
    }
    const ThermodynamicLevels& levels = profile.thermo;
    const double lclLog = trace.lclLog, shallowTopLog = trace.shallowTopLog, lfcLog = trace.areas.lfcLog;
    const double elLog = trace.areas.elLog, liftedIndex = trace.liftedIndex, cape = trace.areas.cape;
    const double cin = trace.areas.cin, shallowCape = trace.areas.shallowCape;
    const bool buoyantAtTop = trace.buoyantAtTop;
    const ParameterOutcome computed =
        profile.heightsReconstructed ? ParameterOutcome::HeightsReconstructed : ParameterOutcome::Computed;

    ParcelValues values;
    values.lclHeight = heightValue(heightAtLogPressure(levels, lclLog), profile);
    values.liftedIndex = std::isnan(liftedIndex) ? missing(ParameterOutcome::LayerNotReached)
                                                 : ParameterValue{liftedIndex, ParameterOutcome::Computed};
    if (std::isnan(lfcLog)) {
        if (!trace.openAbove) {
            values.cape = values.cin = values.cape3km = {0.0, ParameterOutcome::NoLfc};
            values.lfcHeight = values.elHeight = missing(ParameterOutcome::NoLfc);
            return values;
        }
        // The sounding ends before it shows whether the parcel rises freely:
        // the inhibition so far is a part of any CIN it has; no LFC below
        // 3 km is known once the sounding reaches 3 km.
        values.cape = values.lfcHeight = values.elHeight = missing(ParameterOutcome::LayerNotReached);
        values.cin = {kDryAirGasConstant * cin, ParameterOutcome::PartialLayer};
        values.cape3km =
            std::isnan(shallowTopLog) ? missing(ParameterOutcome::LayerNotReached) : ParameterValue{0.0, computed};
        return values;
    }
    const ParameterOutcome whole = trace.openAbove ? ParameterOutcome::PartialLayer : ParameterOutcome::Computed;
    values.cape = {kDryAirGasConstant * cape, whole};
    values.cin = {kDryAirGasConstant * cin, ParameterOutcome::Computed};
    values.lfcHeight = heightValue(heightAtLogPressure(levels, lfcLog), profile);
    if (buoyantAtTop) {
        values.elHeight = missing(ParameterOutcome::LayerNotReached);
    } else {
        values.elHeight = heightValue(heightAtLogPressure(levels, elLog), profile);
        if (trace.openAbove) {
            values.elHeight.outcome = ParameterOutcome::PartialLayer;
        }
    }
    values.cape3km = std::isnan(shallowTopLog) ? missing(ParameterOutcome::LayerNotReached)
                                               : heightValue(kDryAirGasConstant * shallowCape, profile);
    return values;
}

ParcelVerdict parcelMeets(const Profile& profile, const ParcelStart& start, double capeJkg, double cinJkg) {
    const double capeArea = capeJkg / kDryAirGasConstant, cinArea = cinJkg / kDryAirGasConstant;
    // CAPE only grows above the LFC and CIN is settled there; below it CIN
    // only falls.
    const lift::LiftTrace trace = lift::traceLift(profile, start, [&](double cin, double cape, double lfcLog) {
        return std::isnan(lfcLog) ? cin < cinArea : cape >= capeArea;
    });
    if (!trace.started) {
        return ParcelVerdict::Fails;
    }
    if (!std::isnan(trace.areas.lfcLog) && trace.areas.cape >= capeArea && trace.areas.cin >= cinArea) {
        return ParcelVerdict::Meets;
    }
    if (trace.areas.cin < cinArea || !trace.openAbove) {
        return ParcelVerdict::Fails;
    }
    return ParcelVerdict::Undecided;
}

ParcelSummary liftParcel(const ProfileArrays& arrays, double startPressureHpa) {
    Profile profile;
    buildProfile(arrays, profile);
    const ParcelValues values = liftFrom(profile, environmentParcel(profile, startPressureHpa));
    ParameterOutcome outcome = values.cape.outcome;
    if (outcome == ParameterOutcome::Computed && profile.heightsReconstructed) {
        outcome = ParameterOutcome::HeightsReconstructed;
    }
    return {values.cape.value,     values.cin.value,         values.lclHeight.value, values.lfcHeight.value,
            values.elHeight.value, values.liftedIndex.value, values.cape3km.value,   outcome};
}

}  // namespace vivezeru5::forecast_parameters
