#include "parameter_columns.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "value_names.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5::cli {
namespace {

constexpr std::size_t kCount = VIVEZERU5_FORECAST_PARAMETER_COUNT;

struct StationParameters {
    std::array<double, kCount> values{};
    std::array<int, kCount> outcomes{};
};

StationParameters parametersOf(const SoundingStationView& station) {
    StationParameters parameters;
    vivezeru5_levels_forecast_parameters(station.levels, station.levelCount, station.latitude,
                                         parameters.values.data(), parameters.outcomes.data());
    return parameters;
}

vivezeru5_value_name nameOf(std::size_t index) {
    return valueName(VIVEZERU5_FORECAST_PARAMETER_VALUES, static_cast<int>(index));
}

// The shortest decimal that reads back as the same double.
std::string doubleText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string csvCell(std::string_view text) {
    // The keys, flags and numbers hold no comma, quote or line end; the
    // user's text for a NaN may.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string jsonNumber(double value) { return std::isfinite(value) ? doubleText(value) : "null"; }

std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result.append(text);
    result += '"';
    return result;
}

}  // namespace

std::string parameterCsvHeader() {
    std::string header;
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string_view key = nameOf(i).key;
        header.append(",").append(key).append(",").append(key).append("_flag");
    }
    return header;
}

std::string parameterCsvCells(const SoundingStationView* station, std::string_view notANumber) {
    std::string cells;
    if (station == nullptr) {
        for (std::size_t i = 0; i < kCount; ++i) {
            cells += ",,";
        }
        return cells;
    }
    const StationParameters parameters = parametersOf(*station);
    for (std::size_t i = 0; i < kCount; ++i) {
        const double value = parameters.values[i];
        cells.append(",").append(std::isfinite(value) ? doubleText(value) : csvCell(notANumber));
        cells.append(",").append(vivezeru5_parameter_outcome_flag(parameters.outcomes[i]));
    }
    return cells;
}

std::string parameterJsonMembers(const SoundingStationView& station) {
    const StationParameters parameters = parametersOf(station);
    std::string members;
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string key = nameOf(i).key;
        const std::string_view flag = vivezeru5_parameter_outcome_flag(parameters.outcomes[i]);
        members.append(", ").append(quoted(key)).append(": ").append(jsonNumber(parameters.values[i]));
        members.append(", ").append(quoted(key + "_flag")).append(": ").append(flag.empty() ? "null" : quoted(flag));
    }
    return members;
}

void printParameters(OutputStream& out, const SoundingStationView& station) {
    const StationParameters parameters = parametersOf(station);
    out.print("  forecasters' parameters (heights above ground; -- where not computed)\n");
    std::array<bool, VIVEZERU5_PARAMETER_OUTCOME_COUNT> seen{};
    for (std::size_t i = 0; i < kCount; ++i) {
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
