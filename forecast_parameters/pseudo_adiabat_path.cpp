#include "forecast_parameters/pseudo_adiabat_path.h"

#include <algorithm>
#include <cmath>

#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

namespace {

double hermite(double s, double h, double lower, double lowerSlope, double upper, double upperSlope) {
    const double s2 = s * s, s3 = s2 * s;
    return (2.0 * s3 - 3.0 * s2 + 1.0) * lower + (s3 - 2.0 * s2 + s) * h * lowerSlope + (-2.0 * s3 + 3.0 * s2) * upper +
           (s3 - s2) * h * upperSlope;
}

}  // namespace

PseudoAdiabatPath::PseudoAdiabatPath(double fromLog, double fromK, double toLog) {
    const double span = std::fabs(toLog - fromLog);
    const double wanted = span > 0.0 ? std::ceil(span / kPathNodeStep) : 0.0;
    const int steps = static_cast<int>(std::min(wanted, static_cast<double>(kNodes - 1)));
    count_ = static_cast<std::size_t>(steps) + 1;
    step_ = steps > 0 ? (toLog - fromLog) / steps : 0.0;
    halfStepFactor_ = std::exp(0.5 * step_);
    pressure_ = std::exp(fromLog);
    for (std::size_t k = 0; k < count_; ++k)
        logPressure_[k] = k + 1 == count_ ? toLog : fromLog + static_cast<double>(k) * step_;
    temperature_[0] = fromK;
    slope_[0] = pseudoAdiabaticSlopeK(fromK, pressure_);
    setVirtual(0, pressure_);
}

// Tv = T (1 + w/ε) / (1 + w) with w = ε es / (p − es), and its slope in
// ln p from dT/d ln p: d es = es'(T) dT, dw = ε p (d es − es) / (p − es)².
void PseudoAdiabatPath::setVirtual(std::size_t node, double pressureHpa) {
    const double temperature = temperature_[node], slope = slope_[node];
    const double vapour = saturationVapourPressureHpa(temperature);
    const double dryPart = pressureHpa - vapour;
    const double mixingRatio = kGasConstantRatio * vapour / dryPart;
    const double vapourSlope = saturationVapourPressureSlopeHpa(temperature, vapour) * slope;
    const double mixingSlope = kGasConstantRatio * pressureHpa * (vapourSlope - vapour) / (dryPart * dryPart);
    const double factor = (1.0 + mixingRatio / kGasConstantRatio) / (1.0 + mixingRatio);
    const double factorSlope = (1.0 / kGasConstantRatio - 1.0) / ((1.0 + mixingRatio) * (1.0 + mixingRatio)) * mixingSlope;
    virtual_[node] = temperature * factor;
    virtualSlope_[node] = slope * factor + temperature * factorSlope;
}

void PseudoAdiabatPath::computeNodesTo(std::size_t last) {
    for (; computed_ <= last; ++computed_) {
        const std::size_t k = computed_;
        temperature_[k] = pseudoAdiabatStepK(temperature_[k - 1], slope_[k - 1], pressure_, step_, halfStepFactor_);
        pressure_ *= halfStepFactor_ * halfStepFactor_;
        slope_[k] = pseudoAdiabaticSlopeK(temperature_[k], pressure_);
        setVirtual(k, pressure_);
    }
}

PseudoAdiabatPath::Interval PseudoAdiabatPath::intervalOf(double logPressure) {
    const double position = step_ != 0.0 ? (logPressure - logPressure_[0]) / step_ : 0.0;
    const double highest = static_cast<double>(count_ - 2);
    const std::size_t k = position > 0.0 ? static_cast<std::size_t>(std::min(position, highest)) : 0;
    computeNodesTo(k + 1);
    return {k, (logPressure - logPressure_[k]) / (logPressure_[k + 1] - logPressure_[k])};
}

double PseudoAdiabatPath::temperatureAt(double logPressure) {
    if (count_ == 1)
        return temperature_[0];
    const Interval at = intervalOf(logPressure);
    const std::size_t k = at.node;
    return hermite(at.fraction, logPressure_[k + 1] - logPressure_[k], temperature_[k], slope_[k], temperature_[k + 1],
                   slope_[k + 1]);
}

double PseudoAdiabatPath::virtualTemperatureAt(double logPressure) {
    if (count_ == 1)
        return virtual_[0];
    const Interval at = intervalOf(logPressure);
    const std::size_t k = at.node;
    return hermite(at.fraction, logPressure_[k + 1] - logPressure_[k], virtual_[k], virtualSlope_[k], virtual_[k + 1],
                   virtualSlope_[k + 1]);
}

}  // namespace vivezeru5::forecast_parameters
