// The lift of one parcel through a profile, in one pass: the path's points
// (parcel_path_points.h), the parcel's virtual temperature at each (dry
// below the condensation level, the pseudo-adiabat's path above it), the
// environment's, where buoyancy crosses zero, and each step's areas handed
// to the definitions of CIN, CAPE, LFC and EL (parcel_buoyancy.h). Included
// by parcel.cpp alone, which states what the values mean.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "forecast_parameters/layer_depths.h"
#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/parcel_buoyancy.h"
#include "forecast_parameters/parcel_lift.h"
#include "forecast_parameters/parcel_path_points.h"
#include "forecast_parameters/profile.h"
#include "forecast_parameters/pseudo_adiabat_path.h"
#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters::lift {

// What a lift found: the areas, LFC and EL (parcel_buoyancy.h), the
// condensation level and the top of the 0–3 km layer as ln p, the lifted
// index (NaN without 500 hPa). `openAbove`: the sounding ends below 100 hPa
// and the parcel is buoyant at its top or could become buoyant above it, so
// that more of the sounding could add CAPE (or give an LFC).
struct LiftTrace {
    bool started = false;
    double lclLog = 0.0, shallowTopLog = 0.0;
    ParcelAreas areas;
    double liftedIndex = 0.0;
    bool buoyantAtTop = false;
    bool openAbove = false;
};

// Whether a parcel not buoyant at the top of a sounding that ends below
// 100 hPa could become buoyant between the top and 100 hPa (parcel.cpp).
bool mayTurnBuoyantAboveTop(const ThermodynamicLevels& levels, const ParcelStart& start, const CondensationLevel& lcl,
                            PseudoAdiabatPath& moist);

// Lifts the parcel step by step until the path ends or `stop` (called with
// the CIN, CAPE and LFC so far after each step) says it has seen enough.
template <class Stop>
LiftTrace traceLift(const Profile& profile, const ParcelStart& start, Stop stop) {
    LiftTrace trace;
    const ThermodynamicLevels& levels = profile.thermo;
    const double startLog = std::log(start.pressureHpa);
    if (levels.size() < 2 || std::isnan(start.temperatureK) || !(startLog <= levels.logPressure[0]) ||
        !(startLog >= levels.logPressure.back())) {
        return trace;
    }
    trace.started = true;
    const double dewpointK =
        std::isnan(start.dewpointK) ? dewpointOfMixingRatioK(start.mixingRatio, start.pressureHpa) : start.dewpointK;
    const CondensationLevel lcl = liftingCondensationLevel(start.temperatureK, dewpointK, start.pressureHpa, startLog);
    const double lclLog = lcl.logPressure;
    const double shallowTopLog = profile.shallowCapeTopLog;
    const double liftedIndexLog = std::log(kLiftedIndexPressureHpa);
    const double endLog = std::max(levels.logPressure.back(), std::log(kParcelPathTopHpa));
    PathPoints path(levels, startLog, endLog, {lclLog, liftedIndexLog, shallowTopLog});
    PseudoAdiabatPath moist(lclLog, lcl.temperatureK, std::min(lclLog, endLog), lcl.pressureHpa);

    // Dry below the condensation level, where T and Tv ∝ p^κ: the slope
    // of Tv is κ Tv.
    auto parcelAt = [&](double logPressure) {
        if (logPressure >= lclLog) {
            const double temperatureK = start.temperatureK * std::exp(kPoissonExponent * (logPressure - startLog));
            const double virtualK = virtualTemperatureK(temperatureK, start.mixingRatio);
            const double drySlope = kPoissonExponent * virtualK;
            const double slopeAbove =
                logPressure == lclLog ? moist.virtualTemperatureAndSlopeAt(logPressure).slope : drySlope;
            return ParcelState{logPressure, virtualK, drySlope, slopeAbove};
        }
        const PseudoAdiabatPath::VirtualPoint moistPoint = moist.virtualTemperatureAndSlopeAt(logPressure);
        return ParcelState{logPressure, moistPoint.virtualK, moistPoint.slope, moistPoint.slope};
    };
    auto buoyancyAt = [&](const ParcelState& state, const PathPoint& point) {
        const double environmentK = point.level < levels.size()
                                        ? levels.virtualTemperatureK[point.level]
                                        : virtualTemperatureInSegment(levels, point.segment, point.logPressure);
        return state.virtualTemperatureK - environmentK;
    };
    // Where buoyancy crosses zero between two points of one segment: regula
    // falsi (Illinois) on the parcel and the environment between them.
    auto crossingBetween = [&](const ParcelState& below, double lower, double upperLog, double upper,
                               std::size_t segment) {
        double lowLog = below.logPressure, highLog = upperLog, low = lower, high = upper;
        ParcelState guess = below;
        for (int iteration = 0; iteration < 6; ++iteration) {
            const double guessLog = lowLog + low / (low - high) * (highLog - lowLog);
            guess = parcelAt(guessLog);
            const double value = buoyancyAt(guess, {guessLog, levels.size(), segment});
            if (std::fabs(value) < 1e-3) {
                break;
            }
            if ((value > 0.0) == (low > 0.0)) {
                lowLog = guessLog;
                low = value;
                high *= 0.5;
            } else {
                highLog = guessLog;
                high = value;
                low *= 0.5;
            }
        }
        return guess;
    };

    ParcelState parcel = parcelAt(startLog);
    parcel.virtualTemperatureK = virtualTemperatureK(start.temperatureK, start.mixingRatio);
    double buoyancy = parcel.virtualTemperatureK -
                      virtualTemperatureInSegment(levels, segmentOfLogPressure(levels, startLog), startLog);
    ParcelAreas areas;
    double liftedIndex = std::numeric_limits<double>::quiet_NaN();
    if (startLog == liftedIndexLog) {
        liftedIndex = -buoyancy;
    }
    bool buoyantAtTop = false;
    bool stopped = false;
    PathPoint point{};
    while (path.next(point)) {
        const ParcelState upper = parcelAt(point.logPressure);
        const double upperBuoyancy = buoyancyAt(upper, point);
        const bool crosses = (buoyancy > 0.0 && upperBuoyancy < 0.0) || (buoyancy < 0.0 && upperBuoyancy > 0.0);
        const ParcelState crossing =
            crosses ? crossingBetween(parcel, buoyancy, point.logPressure, upperBuoyancy, point.segment) : parcel;
        const double crossingLog = crosses ? crossing.logPressure : std::numeric_limits<double>::quiet_NaN();
        const SegmentAreas stepAreas = areasOf(parcel, buoyancy, upper, upperBuoyancy, crosses ? &crossing : nullptr);
        const bool aboveLcl = parcel.logPressure <= lclLog;
        const bool belowShallowTop = !(point.logPressure < shallowTopLog);
        areas.add({parcel.logPressure, buoyancy, point.logPressure, upperBuoyancy, crosses, crossingLog, stepAreas},
                  aboveLcl, belowShallowTop);
        buoyantAtTop = upperBuoyancy > 0.0;
        if (point.logPressure == liftedIndexLog) {
            liftedIndex = -upperBuoyancy;
        }
        parcel = upper;
        buoyancy = upperBuoyancy;
        if (stop(areas.cin, areas.cape, areas.lfcLog)) {
            stopped = true;
            break;
        }
    }
    trace.lclLog = lclLog;
    trace.shallowTopLog = shallowTopLog;
    trace.areas = areas;
    trace.liftedIndex = liftedIndex;
    trace.buoyantAtTop = buoyantAtTop;
    if (!stopped && levels.pressureHpa.back() > kParcelPathTopHpa) {
        trace.openAbove = buoyantAtTop || mayTurnBuoyantAboveTop(levels, start, lcl, moist);
    }
    return trace;
}

}  // namespace vivezeru5::forecast_parameters::lift
