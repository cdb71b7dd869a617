/*
 * Turns the companion library's forecasters' parameters into what the tables and show's text
 * report need. parametersOf copies one calculation's values and outcome codes into a plain struct.
 * The key, flag and text helpers spell them for row columns, and printParameters lays them out as
 * an aligned section with a legend of the flags that appeared.
 */
#include "tables/parameter_columns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "reading/value_names.h"
#include "tables/value_text.h"

namespace vivezeru5::cli {
namespace {

ValueName nameOf(std::size_t index) {
    // An index the library does not name gives an empty ValueName, so its key, label and unit are
    // empty rather than an error.
    return value_name(ValueGroup::forecast_parameter, static_cast<int>(index)).value_or(ValueName{});
}

}  // namespace

StationParameters parametersOf(ParameterCalculation& calculation, const SoundingStationView& station) {
    StationParameters parameters;
    if (const std::optional<Parameters> computed =
            calculation.of_levels(station.levels, station.levelCount, station.latitude)) {
        for (std::size_t i = 0; i < kParameterCount; ++i) {
            const Parameter parameter = computed->at(i);
            parameters.values[i] = parameter.value;
            // Stored as the enum's int value; parameterFlag casts it back.
            parameters.outcomes[i] = static_cast<int>(parameter.outcome);
        }
    }
    return parameters;
}

std::string parameterKey(int index) { return std::string(nameOf(static_cast<std::size_t>(index)).key); }

std::string_view parameterFlag(int outcome) { return parameter_outcome_flag(static_cast<ParameterOutcome>(outcome)); }

std::string parameterText(double value) {
    char text[32];
    // to_chars without a format writes the shortest text that reads back as the same double;
    // result.ptr marks its end.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void printParameters(OutputStream& out, const SoundingStationView& station) {
    ParameterCalculation calculation;
    const StationParameters parameters = parametersOf(calculation, station);
    out.print("  forecasters' parameters (heights above ground; -- where not computed)\n");
    std::array<bool, parameter_outcome_count> seen{};
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const ValueName name = nameOf(i);
        std::string line = "  ";
        line.append(name.label);
        // Pads the label to 34 characters so values line up; a longer label is kept whole and its
        // value follows directly.
        line.resize(std::max<std::size_t>(line.size(), 34), ' ');
        const double value = parameters.values[i];
        // The dashes are 10 characters wide, the width also passed to fixedText, so missing values
        // keep the column aligned.
        line.append(std::isfinite(value) ? fixedText(value, 1, 10) : "        --");
        if (!name.unit.empty()) {
            line.append("  ").append(name.unit);
        }
        const int outcome = parameters.outcomes[i];
        const std::string_view flag = parameterFlag(outcome);
        if (!flag.empty()) {
            // Flags start at column 52 unless the line is already longer.
            line.resize(std::max<std::size_t>(line.size(), 52), ' ');
            line.append("  * ").append(flag);
            // Records which outcomes appeared, so the legend below prints each flag's reason once,
            // in outcome order.
            seen[static_cast<std::size_t>(outcome)] = true;
        }
        out.print("%s\n", line.c_str());
    }
    for (int outcome = 0; outcome < parameter_outcome_count; ++outcome) {
        if (seen[static_cast<std::size_t>(outcome)]) {
            const std::string reason(parameter_outcome_reason(static_cast<ParameterOutcome>(outcome)));
            out.print("  * %s: %s\n", std::string(parameterFlag(outcome)).c_str(), reason.c_str());
        }
    }
}

}  // namespace vivezeru5::cli
