#include "forecast_parameters/parameter_set.h"

#include <limits>

namespace vivezeru5::forecast_parameters {

ParameterSet computeParameters(const ProfileArrays&) {
    ParameterSet values{};
    for (ParameterValue& value : values)
        value = {std::numeric_limits<double>::quiet_NaN(), ParameterOutcome::MissingInput};
    return values;
}

}  // namespace vivezeru5::forecast_parameters
