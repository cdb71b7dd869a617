// The values a map of one value can show, by the names the companion library
// gives them: the derived values of an analysed sounding (with their quality
// flags), the forecasters' parameters of a sounding (with their outcomes) and
// the values of a surface report.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reading/file_reading.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::map {

// Whether `key` names a derived value, a forecasters' parameter or a surface value.
bool knownValueKey(std::string_view key);

// Every key, comma-separated, for a usage message.
std::string valueKeyList();

// "CAPE (J/kg)" for "cape_jkg".
std::string valueLabel(std::string_view key);

// The classes and decimals the companion gives the value of `key` for values
// from `low` to `high`; for a key that names none, equal steps with one decimal.
ValueClasses classesOf(std::string_view key, double low, double high);

// Where the value of `key` stands for the stations of `reading`: its slot
// among the derived values of an analysed sounding file, its index among the
// forecasters' parameters of any sounding file, its index among a surface
// report's values; none when the file's stations do not carry it.
struct ValueSource {
    enum class Group { Derived, Parameter, Surface };
    Group group;
    int index;
};
std::optional<ValueSource> valueSource(const cli::FileContents& reading, std::string_view key);

}  // namespace vivezeru5::map
