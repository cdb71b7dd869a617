// The forecasters' parameters of a sounding station (`--parameters`) as the
// companion library computes and names them: the values of a station, their
// keys and flags for the row columns, and the section of show's text report.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/output_stream.h"
#include "reading/blocks.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {

inline constexpr std::size_t kParameterCount = Parameters::count;

// A station's parameters (NaN where not computed) and their outcomes.
struct StationParameters {
    std::array<double, kParameterCount> values{};
    std::array<int, kParameterCount> outcomes{};
};

// With `calculation` kept from station to station (fewer instructions, the
// same values).
StationParameters parametersOf(ParameterCalculation& calculation, const SoundingStationView& station);

// The key of parameter `index`, in the companion's order.
std::string parameterKey(int index);

// The flag of an outcome; empty when computed.
std::string_view parameterFlag(int outcome);

// The shortest decimal that reads back as the same double.
std::string parameterText(double value);

// The parameters section of a station in show's text report.
void printParameters(OutputStream& out, const SoundingStationView& station);

}  // namespace vivezeru5::cli
