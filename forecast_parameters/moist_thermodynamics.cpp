#include "forecast_parameters/moist_thermodynamics.h"

#include <cmath>
#include <limits>

#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

double saturationVapourPressureHpa(double temperatureK) {
    const double celsius = temperatureK - kZeroCelsiusK;
    return kBoltonVapourScaleHpa * std::exp(kBoltonVapourSlope * celsius / (celsius + kBoltonVapourOffsetC));
}

double dewpointOfVapourPressureK(double vapourPressureHpa) {
    const double logRatio = std::log(vapourPressureHpa / kBoltonVapourScaleHpa);
    return kZeroCelsiusK + kBoltonVapourOffsetC * logRatio / (kBoltonVapourSlope - logRatio);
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

double virtualTemperatureK(double temperatureK, double mixingRatio) {
    return temperatureK * (1.0 + mixingRatio / kGasConstantRatio) / (1.0 + mixingRatio);
}

double potentialTemperatureK(double temperatureK, double pressureHpa) {
    return temperatureK * std::pow(kReferencePressureHpa / pressureHpa, kPoissonExponent);
}

double temperatureOfPotentialK(double potentialTemperatureK, double pressureHpa) {
    return potentialTemperatureK * std::pow(pressureHpa / kReferencePressureHpa, kPoissonExponent);
}

namespace {

// Bolton (1980) eq. 15: the temperature (K) at which air of (T, Td) condenses.
double boltonCondensationTemperatureK(double temperatureK, double dewpointK) {
    return 1.0 / (1.0 / (dewpointK - 56.0) + std::log(temperatureK / dewpointK) / 800.0) + 56.0;
}

}  // namespace

double equivalentPotentialTemperatureK(double temperatureK, double dewpointK, double pressureHpa) {
    const double mixingRatioGkg = 1000.0 * mixingRatioOfDewpoint(dewpointK, pressureHpa);
    const double condensationK = boltonCondensationTemperatureK(temperatureK, dewpointK);
    return temperatureK * std::pow(kReferencePressureHpa / pressureHpa, 0.2854 * (1.0 - 0.28e-3 * mixingRatioGkg)) *
           std::exp((3.376 / condensationK - 0.00254) * mixingRatioGkg * (1.0 + 0.81e-3 * mixingRatioGkg));
}

CondensationLevel liftingCondensationLevel(double temperatureK, double dewpointK, double pressureHpa) {
    if (dewpointK >= temperatureK)
        return {pressureHpa, temperatureK};
    const double mixingRatio = mixingRatioOfDewpoint(dewpointK, pressureHpa);
    const double theta = potentialTemperatureK(temperatureK, pressureHpa);
    // f(p) = Td(w, p) − T(θ, p): negative below the level, zero at it.
    const double startK = boltonCondensationTemperatureK(temperatureK, dewpointK);
    double pressure = pressureHpa * std::pow(startK / temperatureK, 1.0 / kPoissonExponent);
    for (int iteration = 0; iteration < 20; ++iteration) {
        const double vapour = mixingRatio * pressure / (kGasConstantRatio + mixingRatio);
        const double logRatio = std::log(vapour / kBoltonVapourScaleHpa);
        const double dewK = kZeroCelsiusK + kBoltonVapourOffsetC * logRatio / (kBoltonVapourSlope - logRatio);
        const double dryK = temperatureOfPotentialK(theta, pressure);
        const double residual = dewK - dryK;
        // d Td/dp = 243.5·17.67 / (17.67 − ln(e/6.112))² / p; d T/dp = κ T / p.
        const double denominator = kBoltonVapourSlope - logRatio;
        const double slope =
            (kBoltonVapourOffsetC * kBoltonVapourSlope / (denominator * denominator) - kPoissonExponent * dryK) / pressure;
        const double step = residual / slope;
        const double next = pressure - step;
        // Newton may overshoot above the top of the atmosphere from a very dry start.
        pressure = next > 0.0 ? next : 0.5 * pressure;
        if (std::fabs(step) < 1e-6)
            break;
    }
    if (!(pressure <= pressureHpa))
        pressure = pressureHpa;
    return {pressure, temperatureOfPotentialK(theta, pressure)};
}

double pseudoAdiabaticSlopeK(double temperatureK, double pressureHpa) {
    const double vapour = saturationVapourPressureHpa(temperatureK);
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
    if (!(std::fabs(span) <= kLongestPseudoAdiabatSpan))
        return std::numeric_limits<double>::quiet_NaN();
    const int steps = static_cast<int>(std::ceil(std::fabs(span) / kLargestPseudoAdiabatStep));
    if (steps == 0)
        return temperatureK;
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
