// Moist air: vapour pressure, mixing ratio, virtual and potential
// temperatures, the lifting condensation level and the pseudo-adiabat.
// Temperatures in kelvin, pressures in hPa, mixing ratios in kg/kg.
// Bolton (1980, Mon. Wea. Rev. 108, 1046–1053) for es, θE and the
// condensation temperature; the pseudo-adiabat as the AMS Glossary of
// Meteorology ("pseudoadiabatic lapse rate") writes it. The speed devices
// behind these functions are in vapour_pressure_table.h (es) and
// pseudo_adiabat_path.h (one parcel's pseudo-adiabat at many points).
#pragma once

#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

// Bolton (1980) eq. 10, over water (hPa): from a table of the formula
// (relative error below 1e-7 from −90 °C up, 2e-5 at −160 °C), the formula
// itself outside −160..80 °C.
double saturationVapourPressureHpa(double temperatureK);

// Its derivative by temperature (hPa/K), given its value there.
double saturationVapourPressureSlopeHpa(double temperatureK, double vapourPressureHpa);

// The dew point (K) of a vapour pressure (hPa): eq. 10 solved for t, then
// one Newton step on the table, so that the two are inverse to the last
// bits.
double dewpointOfVapourPressureK(double vapourPressureHpa);

// w = ε e / (p − e) (kg/kg).
double mixingRatioOfVapourPressure(double vapourPressureHpa, double pressureHpa);

// The mixing ratio of air whose dew point is `dewpointK` (kg/kg).
double mixingRatioOfDewpoint(double dewpointK, double pressureHpa);

// The dew point (K) of air with mixing ratio `mixingRatio` at `pressureHpa`.
double dewpointOfMixingRatioK(double mixingRatio, double pressureHpa);

// Tv = T (1 + w/ε) / (1 + w); inline, formed at every level and every
// point of a lift below the condensation level.
inline double virtualTemperatureK(double temperatureK, double mixingRatio) {
    return temperatureK * (1.0 + mixingRatio / kGasConstantRatio) / (1.0 + mixingRatio);
}

// θ = T (1000/p)^(Rd/cp).
double potentialTemperatureK(double temperatureK, double pressureHpa);

// The temperature (K) of potential temperature θ at a pressure.
double temperatureOfPotentialK(double potentialTemperatureK, double pressureHpa);

// Bolton (1980) eq. 43 with the condensation temperature of eq. 15.
double equivalentPotentialTemperatureK(double temperatureK, double dewpointK, double pressureHpa);

// The same with ln p at hand.
double equivalentPotentialTemperatureK(double temperatureK, double dewpointK, double pressureHpa, double logPressure);

struct CondensationLevel {
    double pressureHpa;
    double temperatureK;
    double logPressure;  // ln of pressureHpa, as the solution found it
};

// The lifting condensation level of air at (T, Td, p): the pressure at which
// the dry adiabat through T meets the dew point of the air's mixing ratio,
// solved by Newton's method in ln p from Bolton's eq. 15 to 1e-9 in ln p (1e-6 hPa). Air already
// saturated condenses where it is.
CondensationLevel liftingCondensationLevel(double temperatureK, double dewpointK, double pressureHpa);

// The same with ln p at hand.
CondensationLevel liftingCondensationLevel(double temperatureK, double dewpointK, double pressureHpa,
                                           double logPressure);

// dT/d ln p of saturated air rising pseudo-adiabatically (K):
// (Rd T + L rs) / (cp + L² rs ε / (Rd T²)), rs the saturation mixing ratio.
double pseudoAdiabaticSlopeK(double temperatureK, double pressureHpa);

// The same with the saturation vapour pressure at T (hPa) at hand.
double pseudoAdiabaticSlopeK(double temperatureK, double pressureHpa, double saturationVapourHpa);

// One fourth-order Runge-Kutta step of `step` in ln p along the
// pseudo-adiabat from (`temperatureK`, `pressureHpa`), whose slope there is
// `slopeK` (pseudoAdiabaticSlopeK); `halfStepFactor` is exp(step / 2).
double pseudoAdiabatStepK(double temperatureK, double slopeK, double pressureHpa, double step, double halfStepFactor);

// The largest step in ln p of the pseudo-adiabat: RK4 in steps of 0.1
// agrees with a fine integration to better than 0.01 K down to 100 hPa.
inline constexpr double kLargestPseudoAdiabatStep = 0.1;

// The longest span in ln p a pseudo-adiabat is followed (from 1100 hPa to
// 10^-5 hPa); beyond it, or for a NaN end, the temperature is NaN.
inline constexpr double kLongestPseudoAdiabatSpan = 20.0;

// The temperature (K) at `toHpa` of saturated air at (`temperatureK`,
// `fromHpa`) following the pseudo-adiabat up or down: fourth-order
// Runge-Kutta in ln p with steps of at most kLargestPseudoAdiabatStep.
double followPseudoAdiabatK(double temperatureK, double fromHpa, double toHpa);

// The same between logarithms of pressure already at hand.
double followPseudoAdiabatLogK(double temperatureK, double fromLogHpa, double toLogHpa);

// The wet-bulb temperature (K): lifted dry to its condensation level, back
// down the pseudo-adiabat to where it was.
double wetBulbTemperatureK(double temperatureK, double dewpointK, double pressureHpa);

}  // namespace vivezeru5::forecast_parameters
