#include "parameter_columns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "value_names.h"

namespace vivezeru5::cli {
namespace {

vivezeru5_value_name nameOf(std::size_t index) {
    return valueName(VIVEZERU5_FORECAST_PARAMETER_VALUES, static_cast<int>(index));
}

}  // namespace

StationParameters parametersOf(const SoundingStationView& station) {
    StationParameters parameters;
    vivezeru5_levels_forecast_parameters(station.levels, station.levelCount, station.latitude,
                                         parameters.values.data(), parameters.outcomes.data());
    return parameters;
}

std::string parameterKey(int index) { return nameOf(static_cast<std::size_t>(index)).key; }

std::string_view parameterFlag(int outcome) { return vivezeru5_parameter_outcome_flag(outcome); }

std::string parameterText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void printParameters(OutputStream& out, const SoundingStationView& station) {
    const StationParameters parameters = parametersOf(station);
    out.print("  forecasters' parameters (heights above ground; -- where not computed)\n");
    std::array<bool, VIVEZERU5_PARAMETER_OUTCOME_COUNT> seen{};
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const vivezeru5_value_name name = nameOf(i);
        std::string line = "  ";
        line.append(name.label);
        line.resize(std::max<std::size_t>(line.size(), 34), ' ');
        char number[32];
        const double value = parameters.values[i];
        std::snprintf(number, sizeof number, "%10.1f", value);
        line.append(std::isfinite(value) ? number : "        --");
        if (*name.unit != '\0') {
            line.append("  ").append(name.unit);
        }
        const int outcome = parameters.outcomes[i];
        const std::string_view flag = vivezeru5_parameter_outcome_flag(outcome);
        if (!flag.empty()) {
            line.resize(std::max<std::size_t>(line.size(), 52), ' ');
            line.append("  * ").append(flag);
            seen[static_cast<std::size_t>(outcome)] = true;
        }
        out.print("%s\n", line.c_str());
    }
    for (int outcome = 0; outcome < VIVEZERU5_PARAMETER_OUTCOME_COUNT; ++outcome) {
        if (seen[static_cast<std::size_t>(outcome)]) {
            out.print("  * %s: %s\n", vivezeru5_parameter_outcome_flag(outcome),
                      vivezeru5_parameter_outcome_reason(outcome));
        }
    }
}

}  // namespace vivezeru5::cli
