#include "skewt/thermodynamics.h"

#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::skewt {

double dryAdiabatCelsius(double thetaKelvin, double pressure) {
    return vivezeru5::dry_adiabat_celsius(thetaKelvin, pressure);
}

double potentialTemperature(double celsius, double pressure) {
    return vivezeru5::potential_temperature(celsius, pressure);
}

double mixingRatioCelsius(double gramsPerKilogram, double pressure) {
    return vivezeru5::saturation_celsius(gramsPerKilogram, pressure);
}

float equivalentPotentialTemperature(float celsius, float pressure) {
    return static_cast<float>(vivezeru5::saturated_theta_e(celsius, pressure));
}

float moistAdiabatCelsius(float thetaE, float pressure) {
    return static_cast<float>(vivezeru5::moist_adiabat_celsius(thetaE, pressure));
}

double LiftedParcel::celsiusAt(double pressure) const {
    return vivezeru5::lifted_parcel_celsius(surfacePressure_, surfaceCelsius_, lclPressure_, lclCelsius_, pressure);
}

}  // namespace vivezeru5::skewt
