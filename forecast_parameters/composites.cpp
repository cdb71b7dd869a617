#include "forecast_parameters/composites.h"

#include <limits>

namespace vivezeru5::forecast_parameters {

double significantTornadoFixed(double, double, double, double) { return std::numeric_limits<double>::quiet_NaN(); }
double significantTornadoEffective(double, double, double, double, double) {
    return std::numeric_limits<double>::quiet_NaN();
}
double supercellComposite(double, double, double) { return std::numeric_limits<double>::quiet_NaN(); }

}  // namespace vivezeru5::forecast_parameters
