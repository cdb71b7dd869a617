// How tables, JSON and people name the forecasters' parameters, and the CF
// standard names of those the CF table names.
#pragma once

#include <cstddef>

#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {

// The names of parameter `index` (in the order of
// forecast_parameters::Parameter), or null.
const vivezeru5_value_name* forecastParameterName(int index);

// A CF standard name and the units it is written with, for a value the CF
// standard-name table names.
struct CfStandardName {
    const char* name;
    const char* units;
};

// The standard name of parameter `index`, or null when CF has none for it.
const CfStandardName* forecastParameterStandardName(int index);

}  // namespace vivezeru5
