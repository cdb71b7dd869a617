// How tables, JSON and people name each value of a block: the one
// vocabulary of the tool and the Python package.
#pragma once

#include <string_view>

#include "companion/forecast_parameter_names.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {

// The number of values of a group (enum vivezeru5_value_group), 0 for none.
int valueCount(int group);

// The names of value `index` of `group`, or null when they name none.
const vivezeru5_value_name* valueName(int group, int index);

// The CF standard name of value `index` of `group` and the units a CF file
// writes it in, or null when the CF table names none for it.
const CfStandardName* valueStandardName(int group, int index);

// The index of the value of `group` whose key is `key`, or -1.
int valueIndex(int group, std::string_view key);

}  // namespace vivezeru5
