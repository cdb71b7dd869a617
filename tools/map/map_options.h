// The map command's own options: their spelling and help (which the
// command table lists for the parser, the help and the manual page) and what
// they mean.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "command_line/option_doc.h"
#include "command_line/option_parser.h"
#include "map/projection.h"

namespace vivezeru5::map {

// The options, as the help and the manual say them.
inline constexpr cli::OptionDoc kLevelOption{
    .syntax = {'\0', "level", true},
    .valueName = "P",
    .help =
        "map: the pressure (hPa) of the station plot (default 500): the station model at each station that "
        "has a level at P"};
inline constexpr cli::OptionDoc kInterpolateOption{
    .syntax = {'\0', "interpolate", false},
    .help =
        "map: a station without a level at P gets its values interpolated linearly in ln p between the "
        "levels around P (never extrapolated)"};
inline constexpr cli::OptionDoc kValueOption{
    .syntax = {'\0', "value", true},
    .valueName = "KEY",
    .help =
        "map: instead of the station plot, the value KEY at each station on a colour scale (a derived value "
        "of an analysed sounding file, a forecasters' parameter of a sounding file, a value of a surface "
        "report: the column names of --csv and --parameters); a flagged value drawn hollow"};
inline constexpr cli::OptionDoc kProjectionOption{
    .syntax = {'\0', "projection", true},
    .valueName = "PROJ",
    .help =
        "map: the projection as a PROJ string on a sphere of 6371 km: \"+proj=lcc +lat_1=30 +lat_2=60 "
        "+lat_0=50 +lon_0=10\", \"+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-105\" or \"+proj=eqc\" (default: "
        "chosen from the extent)"};
inline constexpr cli::OptionDoc kExtentOption{
    .syntax = {'\0', "extent", true},
    .valueName = "BOX",
    .help =
        "map: the region shown, BOX as W,E,S,N: longitudes west and east, latitudes south and north in "
        "degrees (default: around the stations)"};
inline constexpr cli::OptionDoc kThinOption{
    .syntax = {'\0', "thin", true},
    .valueName = "PX",
    .help =
        "map: keep no two stations closer than PX page units (default 40 for the station plot, 20 for "
        "--value), the station with more levels first, then the lower id; 0 keeps every station"};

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
