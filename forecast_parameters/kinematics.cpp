#include "forecast_parameters/kinematics.h"

#include <limits>

namespace vivezeru5::forecast_parameters {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

WindVector windComponents(double, double) { return {kNaN, kNaN}; }
WindVector windAt(const WindProfile&, double) { return {kNaN, kNaN}; }
WindVector meanWind(const WindProfile&, double, double) { return {kNaN, kNaN}; }
WindVector bulkShear(const WindProfile&, double, double) { return {kNaN, kNaN}; }
StormMotion bunkersMotion(const WindProfile&) { return {{kNaN, kNaN}, {kNaN, kNaN}}; }
Helicity stormRelativeHelicity(const WindProfile&, double, double, WindVector) { return {kNaN, kNaN, kNaN}; }

}  // namespace vivezeru5::forecast_parameters
