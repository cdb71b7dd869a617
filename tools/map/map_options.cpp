#include "map/map_options.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "map/value_choice.h"

namespace vivezeru5::map {
namespace {

std::optional<double> numberIn(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool takeMapOption(const cli::ParsedOption& option, MapOptions& options, std::string& error) {
    const std::string_view name = option.name;
    const std::string_view value = option.value ? *option.value : std::string_view();
    error.clear();
    if (name == kLevelOption.syntax.longName) {
        const auto pressure = numberIn(value);
        if (!pressure || !(*pressure > 0) || *pressure > 1100) {
            error = option.spelled + " needs a pressure in hPa, above 0 and at most 1100";
        } else {
            options.level = *pressure;
        }
    } else if (name == kInterpolateOption.syntax.longName) {
        options.interpolate = true;
    } else if (name == kValueOption.syntax.longName) {
        if (!knownValueKey(value)) {
            error = "unknown value '" + std::string(value) + "' (values: " + valueKeyList() + ")";
        } else {
            options.valueKey = std::string(value);
        }
    } else if (name == kProjectionOption.syntax.longName) {
        auto parsed = parseProjection(value);
        if (auto* message = std::get_if<std::string>(&parsed)) {
            error = option.spelled + ": " + *message;
        } else {
            options.projection = std::get<Projection>(parsed);
        }
    } else if (name == kExtentOption.syntax.longName) {
        auto parsed = parseExtent(value);
        if (auto* message = std::get_if<std::string>(&parsed)) {
            error = *message;
        } else {
            options.extent = std::get<GeoExtent>(parsed);
        }
    } else if (name == kThinOption.syntax.longName) {
        const auto radius = numberIn(value);
        if (!radius || *radius < 0 || *radius > 1000) {
            error = option.spelled + " needs a distance in page units, 0 to 1000";
        } else {
            options.thinRadius = *radius;
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace vivezeru5::map
