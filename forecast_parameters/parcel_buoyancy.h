// The definitions of a lifted parcel's areas: how buoyancy between two
// points of its path is integrated, and what the lift adds up into CIN,
// CAPE, the 0–3 km CAPE, the LFC and the EL. The lift itself (which points,
// the pseudo-adiabat, where buoyancy crosses zero) is parcel_lift_loop.h.
//
// Buoyancy is the parcel's virtual temperature less the environment's
// (Doswell and Rasmussen 1994, Wea. Forecasting 9, 625–629); CAPE and CIN
// are Rd ∫ (Tv,parcel − Tv,env) d ln p over the buoyant and the negative
// parts of the path (Moncrieff and Miller 1976; as the AMS Glossary of
// Meteorology, "convective available potential energy", writes them in
// pressure coordinates).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace vivezeru5::forecast_parameters::lift {

// The parcel's virtual temperature as it climbs, and its slope in ln p
// just below and just above the point (they differ at the condensation
// level only).
struct ParcelState {
    double logPressure;
    double virtualTemperatureK;
    double slopeBelow, slopeAbove;
};

// ∫ B d ln p from `upperLog` to `lowerLog` (lowerLog > upperLog, one
// environment segment) by the trapezoid rule with its end correction
// (Euler–Maclaurin): −h²/12 (B'(lower) − B'(upper)). The environment is
// linear in ln p within its segment, so only the parcel's slopes enter.
// Fourth order in the step: with points 0.2 apart, CAPE on the real
// soundings lies within 0.6 J/kg of a fine integration (the plain trapezoid
// with points 0.06 apart: 1.9 J/kg).
inline double correctedTrapezoid(double lowerLog, double lower, double lowerSlope, double upperLog, double upper,
                                 double upperSlope) {
    const double h = lowerLog - upperLog;
    return 0.5 * h * (lower + upper) - h * h / 12.0 * (lowerSlope - upperSlope);
}

// Buoyant and negative areas (K in ln p) of a path segment whose buoyancy
// goes from `lower` to `upper`, or to zero at `crossing` (null when it
// keeps its sign) and on from there. Each part keeps its endpoints' sign.
struct SegmentAreas {
    double positive, negative;
};

inline SegmentAreas areasOf(const ParcelState& below, double lower, const ParcelState& above, double upper,
                            const ParcelState* crossing) {
    if (crossing == nullptr) {
        const double area =
            correctedTrapezoid(below.logPressure, lower, below.slopeAbove, above.logPressure, upper, above.slopeBelow);
        return lower + upper >= 0.0 ? SegmentAreas{std::max(area, 0.0), 0.0} : SegmentAreas{0.0, std::min(area, 0.0)};
    }
    const double lowerPart = correctedTrapezoid(below.logPressure, lower, below.slopeAbove, crossing->logPressure, 0.0,
                                                crossing->slopeBelow);
    const double upperPart = correctedTrapezoid(crossing->logPressure, 0.0, crossing->slopeAbove, above.logPressure,
                                                upper, above.slopeBelow);
    return lower > 0.0 ? SegmentAreas{std::max(lowerPart, 0.0), std::min(upperPart, 0.0)}
                       : SegmentAreas{std::max(upperPart, 0.0), std::min(lowerPart, 0.0)};
}

// One step of the path, from the point below (ln p `lowerLog`, buoyancy
// `buoyancy`) to the point above (`upperLog`, `upperBuoyancy`), with where
// buoyancy crosses zero between them when it `crosses`, and the step's
// areas.
struct PathStep {
    double lowerLog, buoyancy, upperLog, upperBuoyancy;
    bool crosses;
    double crossingLog;
    SegmentAreas areas;
};

// What the lift adds up, in K of ln p (times Rd for J/kg), the LFC and EL as
// ln p (NaN while none is found):
// - LFC: the lowest point at or above the condensation level where the
//   parcel becomes buoyant (a parcel buoyant below its condensation level,
//   in a superadiabatic surface layer, has no LFC there);
// - CIN: the negative area from the start to the LFC;
// - CAPE: the positive area above the LFC, up to the highest EL (negative
//   layers between buoyant ones count in neither);
// - EL: the top of the highest buoyant layer above the LFC;
// - 0–3 km CAPE: CAPE's steps whose top is at or below 3 km above ground.
struct ParcelAreas {
    double cin = 0.0, cape = 0.0, shallowCape = 0.0;
    double lfcLog = std::numeric_limits<double>::quiet_NaN();
    double elLog = std::numeric_limits<double>::quiet_NaN();

    // `aboveLcl`: the step starts at or above the condensation level;
    // `belowShallowTop`: it ends at or below 3 km above ground.
    void add(const PathStep& step, bool aboveLcl, bool belowShallowTop) {
        const double buoyancy = step.buoyancy, upperBuoyancy = step.upperBuoyancy;
        const SegmentAreas& areas = step.areas;
        if (std::isnan(lfcLog)) {
            if (aboveLcl && (buoyancy > 0.0 || upperBuoyancy > 0.0)) {
                lfcLog = buoyancy >= 0.0 ? step.lowerLog : step.crossingLog;
                cin += buoyancy > 0.0 ? 0.0 : areas.negative;
                cape += areas.positive;
                if (belowShallowTop) {
                    shallowCape += areas.positive;
                }
            } else {
                cin += areas.negative;
            }
        } else {
            cape += areas.positive;
            if (belowShallowTop) {
                shallowCape += areas.positive;
            }
        }
        if (!std::isnan(lfcLog) && buoyancy > 0.0 && upperBuoyancy <= 0.0) {
            elLog = step.crosses ? step.crossingLog : step.upperLog;
        }
    }
};

}  // namespace vivezeru5::forecast_parameters::lift
