// What the map command's own options mean (their spelling is in the command
// table).
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "command_line/option_parser.h"
#include "map/projection.h"

namespace vivezeru5::map {

struct MapOptions {
    double level = 500;  // hPa
    bool interpolate = false;
    std::optional<std::string> valueKey;  // a value map; none: the station plot
    std::optional<Projection> projection;
    std::optional<GeoExtent> extent;
    std::optional<double> thinRadius;  // page units; none: the default of the kind of map

    static constexpr double kStationPlotThinning = 40;
    static constexpr double kValueThinning = 20;
    double thinning() const { return thinRadius.value_or(valueKey ? kValueThinning : kStationPlotThinning); }
};

// Takes `option` into `options` when it is one of the map's and returns
// true; `error` is then the usage message when its value is wrong.
bool takeMapOption(const cli::ParsedOption& option, MapOptions& options, std::string& error);

}  // namespace vivezeru5::map
