#include "forecast_parameters/parameter_set.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "forecast_parameters/composites.h"
#include "forecast_parameters/downdraft.h"
#include "forecast_parameters/effective_layer.h"
#include "forecast_parameters/kinematics.h"
#include "forecast_parameters/lapse_rates.h"
#include "forecast_parameters/layer_depths.h"
#include "forecast_parameters/moisture_column.h"
#include "forecast_parameters/parcel_lift.h"
#include "forecast_parameters/parcel_starts.h"
#include "forecast_parameters/profile.h"
#include "forecast_parameters/wet_bulb_zero.h"

namespace vivezeru5::forecast_parameters {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The four lapse rates, the environment at 3 km and at 500 hPa formed once
// for the two layers each bounds.
void storeLapseRates(ParameterSet& values, const Profile& profile) {
    const LayerBound at3km = layerBoundAtHeight(profile, kLayer3kmTopM);
    const LayerBound at500 = layerBoundAtPressure(profile, kLapseRate500Hpa);
    values[index(Parameter::LapseRate0To3km)] = lapseRateBetween(profile, layerBoundAtHeight(profile, 0.0), at3km);
    values[index(Parameter::LapseRate3To6km)] =
        lapseRateBetween(profile, at3km, layerBoundAtHeight(profile, kLayer6kmTopM));
    values[index(Parameter::LapseRate850To500)] =
        lapseRateBetween(profile, layerBoundAtPressure(profile, kLapseRate850Hpa), at500);
    values[index(Parameter::LapseRate700To500)] =
        lapseRateBetween(profile, layerBoundAtPressure(profile, kLapseRate700Hpa), at500);
}

// The mixed layer's 100 hPa, when the sounding ends inside them: NaN,
// layer_not_reached (a sounding without its surface level has no mixed
// layer: the lift says missing_level).
bool mixedLayerReached(const Profile& profile) {
    const ThermodynamicLevels& levels = profile.thermo;
    return levels.size() < 2 || levels.pressureHpa[0] != profile.surfacePressureHpa ||
           levels.pressureHpa.back() <= profile.surfacePressureHpa - kMixedLayerDepthHpa;
}

ParcelValues notReachedParcel() {
    const ParameterValue none{kNaN, ParameterOutcome::LayerNotReached};
    return {none, none, none, none, none, none, none};
}

bool mostUnstableSearchCut(const Profile& profile) {
    return !profile.thermo.pressureHpa.empty() &&
           profile.thermo.pressureHpa.back() > profile.surfacePressureHpa - kMostUnstableDepthHpa;
}

void storeParcel(ParameterSet& values, Parameter firstOfParcel, const ParcelValues& parcel) {
    const std::size_t first = index(firstOfParcel);
    const ParameterValue ordered[] = {parcel.cape,     parcel.cin,         parcel.lclHeight, parcel.lfcHeight,
                                      parcel.elHeight, parcel.liftedIndex, parcel.cape3km};
    for (std::size_t i = 0; i < std::size(ordered); ++i) {
        values[first + i] = ordered[i];
    }
}

// A value from the wind profile: NaN means the profile has too few winds or
// does not reach the layer.
ParameterValue windValue(double value, const Profile& profile) {
    if (std::isnan(value)) {
        return {kNaN, profile.winds.size() < 2 ? ParameterOutcome::MissingInput : ParameterOutcome::LayerNotReached};
    }
    return {value, profile.heightsReconstructed ? ParameterOutcome::HeightsReconstructed : ParameterOutcome::Computed};
}

// A composite of values: NaN with the first missing input's outcome when one
// is NaN; else marked as the least plain of its inputs, an input counted
// over part of its layer before any other mark.
ParameterValue compositeValue(double value, std::initializer_list<ParameterValue> inputs) {
    ParameterOutcome outcome = ParameterOutcome::Computed;
    for (const ParameterValue& input : inputs) {
        if (std::isnan(input.value)) {
            return {kNaN, input.outcome};
        }
        if (outcome != ParameterOutcome::PartialLayer &&
            (input.outcome == ParameterOutcome::HeightsReconstructed ||
             input.outcome == ParameterOutcome::NoEffectiveLayer || input.outcome == ParameterOutcome::PartialLayer)) {
            outcome = input.outcome;
        }
    }
    return {value, outcome};
}

// A value formed from a layer the sounding holds only a part of carries
// that on (a NaN keeps its own outcome).
ParameterValue overPartOfLayer(ParameterValue value, bool partial) {
    if (partial && !std::isnan(value.value)) {
        value.outcome = ParameterOutcome::PartialLayer;
    }
    return value;
}

// Precipitable water from the surface to kPrecipitableWaterTopHpa, or to
// the top of a sounding that ends below it.
ParameterValue precipitableWater(const Profile& profile) {
    const ThermodynamicLevels& levels = profile.thermo;
    if (levels.size() < 2 || levels.pressureHpa[0] != profile.surfacePressureHpa) {
        return {kNaN, ParameterOutcome::MissingInput};
    }
    if (!(profile.surfacePressureHpa > kPrecipitableWaterTopHpa)) {
        return {kNaN, ParameterOutcome::LayerNotReached};
    }
    const bool endsBelowTop = levels.pressureHpa.back() > kPrecipitableWaterTopHpa;
    const double top = endsBelowTop ? levels.pressureHpa.back() : kPrecipitableWaterTopHpa;
    return overPartOfLayer(
        {precipitableWaterBetween(levels, profile.surfacePressureHpa, top), ParameterOutcome::Computed}, endsBelowTop);
}

struct Kinematics {
    ParameterValue shear1, shear3, shear6, rightU, rightV, leftU, leftV, srh1, srh3;
    WindVector storm;  // the right mover north of the equator, the left south of it
};

Kinematics kinematicsOf(const Profile& profile, const WindProfile& winds) {
    auto shear = [&](double topM) {
        const WindVector v = bulkShear(winds, 0.0, topM);
        return windValue(std::hypot(v.uMs, v.vMs), profile);
    };
    const StormMotion motion = bunkersMotion(winds);
    Kinematics k{shear(kLayer1kmTopM),
                 shear(kLayer3kmTopM),
                 shear(kLayer6kmTopM),
                 windValue(motion.rightMover.uMs, profile),
                 windValue(motion.rightMover.vMs, profile),
                 windValue(motion.leftMover.uMs, profile),
                 windValue(motion.leftMover.vMs, profile),
                 {},
                 {},
                 profile.latitudeDeg < 0.0 ? motion.leftMover : motion.rightMover};
    k.srh1 = windValue(stormRelativeHelicity(winds, 0.0, kLayer1kmTopM, k.storm).totalM2s2, profile);
    k.srh3 = windValue(stormRelativeHelicity(winds, 0.0, kLayer3kmTopM, k.storm).totalM2s2, profile);
    return k;
}

// The most-unstable parcel's EL height for the effective shear; for a
// parcel still buoyant where its lift ends, the height there, the least
// its EL can be (PartialLayer).
ParameterValue equilibriumLevelForShear(const Profile& profile, const ParcelValues& mu) {
    const bool buoyantAtEnd = std::isnan(mu.elHeight.value) &&
                              mu.elHeight.outcome == ParameterOutcome::LayerNotReached &&
                              !std::isnan(mu.lfcHeight.value);
    if (!buoyantAtEnd) {
        return mu.elHeight;
    }
    const double endLog = std::max(profile.thermo.logPressure.back(), std::log(kParcelPathTopHpa));
    return {heightAtLogPressure(profile.thermo, endLog), ParameterOutcome::PartialLayer};
}

void storeEffective(ParameterSet& values, const Profile& profile, const WindProfile& winds, const ParcelValues& mu,
                    double muStartHpa, const ParcelValues& surface, WindVector storm) {
    const EffectiveLayer layer = effectiveInflowLayer(profile, mu, muStartHpa, surface);
    values[index(Parameter::EffectiveInflowBottom)] = layer.bottom;
    values[index(Parameter::EffectiveInflowTop)] = layer.top;
    if (std::isnan(layer.bottom.value)) {
        const bool none = layer.bottom.outcome == ParameterOutcome::NoEffectiveLayer;
        const ParameterValue formed{none ? 0.0 : kNaN, layer.bottom.outcome};
        values[index(Parameter::EffectiveSrh)] = values[index(Parameter::EffectiveBulkShear)] = formed;
        return;
    }
    values[index(Parameter::EffectiveSrh)] = overPartOfLayer(
        windValue(stormRelativeHelicity(winds, layer.bottom.value, layer.top.value, storm).totalM2s2, profile),
        layer.top.outcome == ParameterOutcome::PartialLayer);
    const ParameterValue el = equilibriumLevelForShear(profile, mu);
    if (std::isnan(el.value)) {
        values[index(Parameter::EffectiveBulkShear)] = {kNaN, el.outcome};
        return;
    }
    const double shearTop = layer.bottom.value + 0.5 * (el.value - layer.bottom.value);
    const WindVector shear = bulkShear(winds, layer.bottom.value, shearTop);
    values[index(Parameter::EffectiveBulkShear)] = overPartOfLayer(windValue(std::hypot(shear.uMs, shear.vMs), profile),
                                                                   el.outcome == ParameterOutcome::PartialLayer);
}

void storeComposites(ParameterSet& v) {
    auto at = [&](Parameter p) { return v[index(p)]; };
    v[index(Parameter::StpFixed)] = compositeValue(
        significantTornadoFixed(at(Parameter::SbCape).value, at(Parameter::SbLclHeight).value,
                                at(Parameter::Srh0To1km).value, at(Parameter::BulkShear0To6km).value),
        {at(Parameter::SbCape), at(Parameter::SbLclHeight), at(Parameter::Srh0To1km), at(Parameter::BulkShear0To6km)});
    // The effective-layer parameter is 0 for an elevated inflow layer,
    // whatever the values it would be formed from.
    const ParameterValue& bottom = at(Parameter::EffectiveInflowBottom);
    v[index(Parameter::StpEffective)] =
        bottom.value > 0.0
            ? ParameterValue{0.0, bottom.outcome}
            : compositeValue(significantTornadoEffective(at(Parameter::MlCape).value, at(Parameter::MlLclHeight).value,
                                                         at(Parameter::MlCin).value, at(Parameter::EffectiveSrh).value,
                                                         at(Parameter::EffectiveBulkShear).value),
                             {at(Parameter::MlCape), at(Parameter::MlLclHeight), at(Parameter::MlCin),
                              at(Parameter::EffectiveSrh), at(Parameter::EffectiveBulkShear)});
    v[index(Parameter::Scp)] =
        compositeValue(supercellComposite(at(Parameter::MuCape).value, at(Parameter::EffectiveSrh).value,
                                          at(Parameter::EffectiveBulkShear).value),
                       {at(Parameter::MuCape), at(Parameter::EffectiveSrh), at(Parameter::EffectiveBulkShear)});
}

}  // namespace

ParameterSet computeParameters(const ProfileArrays& arrays) { return ParameterCalculation().compute(arrays); }

ParameterCalculation::ParameterCalculation() : profile_(std::make_unique<Profile>()) {}

ParameterCalculation::~ParameterCalculation() = default;

ParameterSet ParameterCalculation::compute(const ProfileArrays& arrays) {
    buildProfile(arrays, *profile_);
    return computeBuilt();
}

ParameterSet ParameterCalculation::compute(const sounding::Sounding& levels, double latitudeDeg) {
    buildProfile(levels, latitudeDeg, *profile_);
    return computeBuilt();
}

// Every value of the profile just formed.
ParameterSet ParameterCalculation::computeBuilt() {
    Profile& profile = *profile_;
    ParameterSet values{};
    const ParcelValues surface = liftFrom(profile, environmentParcel(profile, profile.surfacePressureHpa));
    const ParcelValues mixed =
        mixedLayerReached(profile) ? liftFrom(profile, mixedLayerParcel(profile)) : notReachedParcel();
    const ParcelStart mostUnstableStart = mostUnstableParcel(profile);
    // The most unstable parcel is often the surface parcel itself.
    const bool surfaceIsMostUnstable = profile.thermo.size() >= 2 &&
                                       mostUnstableStart.pressureHpa == profile.surfacePressureHpa &&
                                       profile.thermo.pressureHpa[0] == profile.surfacePressureHpa;
    const ParcelValues mostUnstable = surfaceIsMostUnstable ? surface : liftFrom(profile, mostUnstableStart);
    storeParcel(values, Parameter::SbCape, surface);
    storeParcel(values, Parameter::MlCape, mixed);
    storeParcel(values, Parameter::MuCape, mostUnstable);
    values[index(Parameter::MuStartPressure)] =
        std::isnan(mostUnstableStart.pressureHpa)
            ? ParameterValue{kNaN, ParameterOutcome::MissingInput}
            : ParameterValue{mostUnstableStart.pressureHpa, ParameterOutcome::Computed};
    // A sounding that ends inside the search may hold the most unstable
    // level above its top: what it gives is of the part it holds.
    if (mostUnstableSearchCut(profile)) {
        for (std::size_t i = index(Parameter::MuCape); i <= index(Parameter::MuStartPressure); ++i) {
            values[i] = overPartOfLayer(values[i], true);
        }
    }
    values[index(Parameter::Dcape)] = downdraftCape(profile);
    storeLapseRates(values, profile);
    values[index(Parameter::PrecipitableWater)] = precipitableWater(profile);
    values[index(Parameter::WetBulbZeroHeight)] = wetBulbZeroHeight(profile);

    const WindProfile winds{profile.winds.heightAglM.data(), profile.winds.uMs.data(), profile.winds.vMs.data(),
                            profile.winds.size()};
    const Kinematics k = kinematicsOf(profile, winds);
    values[index(Parameter::BulkShear0To1km)] = k.shear1;
    values[index(Parameter::BulkShear0To3km)] = k.shear3;
    values[index(Parameter::BulkShear0To6km)] = k.shear6;
    values[index(Parameter::BunkersRightU)] = k.rightU;
    values[index(Parameter::BunkersRightV)] = k.rightV;
    values[index(Parameter::BunkersLeftU)] = k.leftU;
    values[index(Parameter::BunkersLeftV)] = k.leftV;
    values[index(Parameter::Srh0To1km)] = k.srh1;
    values[index(Parameter::Srh0To3km)] = k.srh3;
    storeEffective(values, profile, winds, mostUnstable, mostUnstableStart.pressureHpa, surface, k.storm);
    storeComposites(values);
    return values;
}

}  // namespace vivezeru5::forecast_parameters
