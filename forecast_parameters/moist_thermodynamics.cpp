#include "forecast_parameters/moist_thermodynamics.h"

#include <cmath>
#include <limits>

#include "forecast_parameters/log_ratio.h"
#include "forecast_parameters/thermo_constants.h"
#include "forecast_parameters/vapour_pressure_table.h"

namespace vivezeru5::forecast_parameters {

namespace {

double boltonVapourPressureHpa(double celsius) {
    return kBoltonVapourScaleHpa * std::exp(kBoltonVapourSlope * celsius / (celsius + kBoltonVapourOffsetC));
}

// d es/dt of eq. 10 (hPa/K): es 17.67·243.5 / (t + 243.5)².
double boltonVapourPressureSlope(double celsius, double vapourPressureHpa) {
    const double shifted = celsius + kBoltonVapourOffsetC;
    return vapourPressureHpa * kBoltonVapourSlope * kBoltonVapourOffsetC / (shifted * shifted);
}

}  // namespace

double saturationVapourPressureHpa(double temperatureK) {
    const double celsius = temperatureK - kZeroCelsiusK;
    if (!kVapourPressureTable.holds(celsius)) {
        return boltonVapourPressureHpa(celsius);
    }
    return kVapourPressureTable.at(celsius);
}

double saturationVapourPressureSlopeHpa(double temperatureK, double vapourPressureHpa) {
    return boltonVapourPressureSlope(temperatureK - kZeroCelsiusK, vapourPressureHpa);
}

double dewpointOfVapourPressureK(double vapourPressureHpa) {
    const double logRatio = std::log(vapourPressureHpa / kBoltonVapourScaleHpa);
    const double formulaK = kZeroCelsiusK + kBoltonVapourOffsetC * logRatio / (kBoltonVapourSlope - logRatio);
    // One Newton step on the table, so that the dew point of a vapour
    // pressure gives that vapour pressure back to the last bits.
    const double tabulated = saturationVapourPressureHpa(formulaK);
    return formulaK - (tabulated - vapourPressureHpa) / saturationVapourPressureSlopeHpa(formulaK, tabulated);
}

double mixingRatioOfVapourPressure(double vapourPressureHpa, double pressureHpa) {
    return kGasConstantRatio * vapourPressureHpa / (pressureHpa - vapourPressureHpa);
}

double mixingRatioOfDewpoint(double dewpointK, double pressureHpa) {
    return mixingRatioOfVapourPressure(saturationVapourPressureHpa(dewpointK), pressureHpa);
}

double dewpointOfMixingRatioK(double mixingRatio, double pressureHpa) {
    return dewpointOfVapourPressureK(mixingRatio * pressureHpa / (kGasConstantRatio + mixingRatio));
}

double potentialTemperatureK(double temperatureK, double pressureHpa) {
    return temperatureK * std::pow(kReferencePressureHpa / pressureHpa, kPoissonExponent);
}

double temperatureOfPotentialK(double potentialTemperatureK, double pressureHpa) {
    return potentialTemperatureK * std::pow(pressureHpa / kReferencePressureHpa, kPoissonExponent);
}

namespace {

constexpr double kLogTwo = 0.6931471805599453;

// Bolton (1980) eq. 15: the temperature (K) at which air of (T, Td) condenses.
double boltonCondensationTemperatureK(double temperatureK, double dewpointK) {
    return 1.0 / (1.0 / (dewpointK - 56.0) + logOfRatio(temperatureK, dewpointK) / 800.0) + 56.0;
}

}  // namespace

double equivalentPotentialTemperatureK(double temperatureK, double dewpointK, double pressureHpa) {
    return equivalentPotentialTemperatureK(temperatureK, dewpointK, pressureHpa, std::log(pressureHpa));
}

double equivalentPotentialTemperatureK(double temperatureK, double dewpointK, double pressureHpa, double logPressure) {
    const double mixingRatioGkg = 1000.0 * mixingRatioOfDewpoint(dewpointK, pressureHpa);
    const double condensationK = boltonCondensationTemperatureK(temperatureK, dewpointK);
    // (1000/p)^a exp(b) as one exp(a ln(1000/p) + b).
    const double dryExponent = 0.2854 * (1.0 - 0.28e-3 * mixingRatioGkg) * (kLogReferencePressure - logPressure);
    const double moistExponent = (3.376 / condensationK - 0.00254) * mixingRatioGkg * (1.0 + 0.81e-3 * mixingRatioGkg);
    return temperatureK * std::exp(dryExponent + moistExponent);
}

CondensationLevel liftingCondensationLevel(double temperatureK, double dewpointK, double pressureHpa) {
    return liftingCondensationLevel(temperatureK, dewpointK, pressureHpa, std::log(pressureHpa));
}

CondensationLevel liftingCondensationLevel(double temperatureK, double dewpointK, double pressureHpa, double startLog) {
    if (dewpointK >= temperatureK) {
        return {pressureHpa, temperatureK, startLog};
    }
    // Newton's method in x = ln p on f(x) = Td(w, p) − T(θ, p), negative
    // below the level, zero at it. The vapour pressure of the air's mixing
    // ratio falls with p, so ln(e/6.112) = 17.67 td/(td + 243.5) + x − x0;
    // and T(θ, p) = T exp(κ (x − x0)): one exp an iteration.
    const double dewpointC = dewpointK - kZeroCelsiusK;
    const double vapourLogOffset = kBoltonVapourSlope * dewpointC / (dewpointC + kBoltonVapourOffsetC) - startLog;
    const double startK = boltonCondensationTemperatureK(temperatureK, dewpointK);
    double logPressure = startLog + std::log(startK / temperatureK) / kPoissonExponent;
    for (int iteration = 0; iteration < 20; ++iteration) {
        const double logRatio = logPressure + vapourLogOffset;
        const double denominator = kBoltonVapourSlope - logRatio;
        const double dewK = kZeroCelsiusK + kBoltonVapourOffsetC * logRatio / denominator;
        const double dryK = temperatureK * std::exp(kPoissonExponent * (logPressure - startLog));
        // d Td/dx = 243.5·17.67 / (17.67 − ln(e/6.112))²; d T/dx = κ T.
        const double slope =
            kBoltonVapourOffsetC * kBoltonVapourSlope / (denominator * denominator) - kPoissonExponent * dryK;
        double step = (dewK - dryK) / slope;
        // Newton may overshoot above the top of the atmosphere from a very
        // dry start: at most halve the pressure an iteration.
        if (!(step < kLogTwo)) {
            step = kLogTwo;
        }
        logPressure -= step;
        // 1e-9 in ln p is 1e-6 hPa at 1000 hPa.
        if (std::fabs(step) < 1e-9) {
            break;
        }
    }
    if (!(logPressure <= startLog)) {
        return {pressureHpa, temperatureK, startLog};
    }
    return {std::exp(logPressure), temperatureK * std::exp(kPoissonExponent * (logPressure - startLog)), logPressure};
}

double pseudoAdiabaticSlopeK(double temperatureK, double pressureHpa) {
    return pseudoAdiabaticSlopeK(temperatureK, pressureHpa, saturationVapourPressureHpa(temperatureK));
}

double pseudoAdiabaticSlopeK(double temperatureK, double pressureHpa, double vapour) {
    const double mixingRatio = kGasConstantRatio * vapour / (pressureHpa - vapour);
    const double latentTerm = kLatentHeatOfVaporisation * mixingRatio;
    return (kDryAirGasConstant * temperatureK + latentTerm) /
           (kDryAirSpecificHeat + kLatentHeatOfVaporisation * latentTerm * kGasConstantRatio /
                                      (kDryAirGasConstant * temperatureK * temperatureK));
}

double pseudoAdiabatStepK(double temperatureK, double slopeK, double pressureHpa, double step, double halfStepFactor) {
    const double pMid = pressureHpa * halfStepFactor;
    const double pEnd = pMid * halfStepFactor;
    const double k2 = pseudoAdiabaticSlopeK(temperatureK + 0.5 * step * slopeK, pMid);
    const double k3 = pseudoAdiabaticSlopeK(temperatureK + 0.5 * step * k2, pMid);
    const double k4 = pseudoAdiabaticSlopeK(temperatureK + step * k3, pEnd);
    return temperatureK + step * (slopeK + 2.0 * k2 + 2.0 * k3 + k4) / 6.0;
}

double followPseudoAdiabatLogK(double temperatureK, double fromLogHpa, double toLogHpa) {
    const double span = toLogHpa - fromLogHpa;
    if (!(std::fabs(span) <= kLongestPseudoAdiabatSpan)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const int steps = static_cast<int>(std::ceil(std::fabs(span) / kLargestPseudoAdiabatStep));
    if (steps == 0) {
        return temperatureK;
    }
    const double step = span / steps;
    const double halfStepFactor = std::exp(0.5 * step);
    const double stepFactor = halfStepFactor * halfStepFactor;
    double pressure = std::exp(fromLogHpa);
    double temperature = temperatureK;
    for (int i = 0; i < steps; ++i) {
        temperature = pseudoAdiabatStepK(temperature, pseudoAdiabaticSlopeK(temperature, pressure), pressure, step,
                                         halfStepFactor);
        pressure *= stepFactor;
    }
    return temperature;
}

double followPseudoAdiabatK(double temperatureK, double fromHpa, double toHpa) {
    return followPseudoAdiabatLogK(temperatureK, std::log(fromHpa), std::log(toHpa));
}

double wetBulbTemperatureK(double temperatureK, double dewpointK, double pressureHpa) {
    const CondensationLevel level = liftingCondensationLevel(temperatureK, dewpointK, pressureHpa);
    return followPseudoAdiabatK(level.temperatureK, level.pressureHpa, pressureHpa);
}

}  // namespace vivezeru5::forecast_parameters
