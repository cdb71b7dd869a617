#include "map/command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "command_line/messages.h"
#include "map/map_drawing.h"
#include "map/station_extent.h"
#include "map/station_glyphs.h"
#include "map/thinning.h"
#include "map/value_choice.h"
#include "platform/utf8_paths.h"
#include "reading/file_reading.h"
#include "reading/value_names.h"
#include "tables/parameter_columns.h"
#include "tables/value_text.h"

namespace vivezeru5::map {
namespace {

using cli::FileContents;

// A value of the block that carries no number: the library's missing value, or not a number.
bool isMissing(double value) { return !std::isfinite(value) || value == missing_value; }

// The stations gathered from every file, with what they need to be drawn.
struct Gathered {
    std::vector<MapStation> stations;  // those that have something to draw
    std::vector<GeoPoint> places;      // of every station read, for the extent
    std::size_t withoutLevel = 0;
    std::size_t withoutValue = 0;
    std::optional<cli::ObservationTime> time;
    bool problems = false;
};

// The value of a value map at a sounding station and its flag: none when it
// is missing or its flag says it means nothing.
std::optional<std::pair<double, std::string>> soundingValue(const FileContents& reading, std::size_t station,
                                                            const ValueSource& source,
                                                            ParameterCalculation& calculation) {
    const cli::SoundingStationView& view = reading.view.soundings[station];
    if (source.group == ValueSource::Group::Parameter) {
        const cli::StationParameters parameters = cli::parametersOf(calculation, view);
        const double value = parameters.values[static_cast<std::size_t>(source.index)];
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        return std::make_pair(
            value, std::string(cli::parameterFlag(parameters.outcomes[static_cast<std::size_t>(source.index)])));
    }
    const int slot = source.index;
    const double value = view.derived != nullptr ? view.derived[slot] : missing_value;
    const Outcome flag = station < reading.flags.size() && slot < cli::kFlaggedValueCount
                             ? reading.flags[station][static_cast<std::size_t>(slot)]
                             : Outcome::computed;
    if (isMissing(value) || !outcome_meaningful(flag)) {
        return std::nullopt;
    }
    return std::make_pair(value, std::string(outcome_flag(flag)));
}

// `source`: the value of a value map, null for a station plot.
void gatherSoundings(const FileContents& reading, const MapOptions& options, const ValueSource* source,
                     Gathered& into) {
    ParameterCalculation calculation;
    for (std::size_t i = 0; i < reading.view.soundings.size(); ++i) {
        const cli::SoundingStationView& view = reading.view.soundings[i];
        into.places.push_back({view.longitude, view.latitude});
        MapStation station{view.id, view.longitude, view.latitude, view.levelCount, into.places.size() - 1, {}, {}, {}};
        if (!options.valueKey) {
            station.report = reportAtPressure(view.levels, view.levelCount, options.level, options.interpolate);
            if (!station.report) {
                ++into.withoutLevel;
                continue;
            }
        } else {
            const auto value = source != nullptr ? soundingValue(reading, i, *source, calculation) : std::nullopt;
            if (!value) {
                ++into.withoutValue;
                continue;
            }
            station.value = value->first;
            station.flag = value->second;
        }
        into.stations.push_back(std::move(station));
    }
}

void gatherSurfaces(const FileContents& reading, int index, Gathered& into) {
    const cli::PositionIndexes& at = cli::positionIndexes(ValueGroup::surface);
    for (const cli::SurfaceStationView& view : reading.view.surfaces) {
        const float* values = view.values;
        into.places.push_back({values[at.longitude], values[at.latitude]});
        const double value = values[index];
        if (isMissing(value)) {
            ++into.withoutValue;
            continue;
        }
        MapStation station{
            values[at.id], values[at.longitude], values[at.latitude], 0, into.places.size() - 1, {}, value, {}};
        into.stations.push_back(std::move(station));
    }
}

// Reads each file and gathers its stations; a file that cannot be read, or
// holds nothing the map shows, is reported and passed over.
Gathered gather(const std::vector<std::string>& paths, const cli::SharedOptions& shared, const MapOptions& options) {
    Gathered gathered;
    for (const std::string& path : paths) {
        const FileContents reading = cli::readFile(path, shared.format);
        if (!reading.failure.empty()) {
            cli::reportAbout(path, reading.failure);
            gathered.problems = true;
            continue;
        }
        cli::reportProblems(reading);
        gathered.problems = gathered.problems || !reading.problems.empty();
        const bool soundings = cli::traitsOf(reading.format).shape.soundings != 0;
        const std::optional<ValueSource> source =
            options.valueKey ? valueSource(reading, *options.valueKey) : std::nullopt;
        if (!soundings && !options.valueKey) {
            cli::reportAbout(path, "surface reports have no levels to plot: give --value with a value of the reports");
            gathered.problems = true;
            continue;
        }
        if (options.valueKey && !source) {
            cli::reportAbout(path, "its stations carry no value " + *options.valueKey);
            gathered.problems = true;
            continue;
        }
        if (!gathered.time) {
            gathered.time = reading.view.time;
        }
        if (soundings) {
            gatherSoundings(reading, options, source ? &*source : nullptr, gathered);
        } else if (source) {
            gatherSurfaces(reading, source->index, gathered);
        }
    }
    return gathered;
}

std::optional<Coastlines> loadCoastlines(const GeoExtent& extent) {
    const auto path = coastlineFilePath();
    if (!path) {
        cli::reportMessage(
            "no coastline file (share/vivezeru5/coastlines.txt beside the tool's directory, or "
            "$VIVEZERU5_COASTLINES): the map is drawn without land");
        return std::nullopt;
    }
    std::ifstream file(cli::pathFromUtf8(*path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string_view resolution = resolutionFor(extent.longitudeSpan(), extent.north - extent.south);
    auto coastlines = file ? parseCoastlines(text.str(), resolution) : std::nullopt;
    if (!coastlines) {
        cli::reportAbout(*path, "not a coastline file: the map is drawn without land");
    }
    return coastlines;
}

std::string levelText(double level) {
    char text[32];
    std::snprintf(text, sizeof text, "%g hPa", level);
    return text;
}

std::string filesText(const std::vector<std::string>& paths) {
    return paths.size() == 1 ? paths.front() : paths.front() + " and " + std::to_string(paths.size() - 1) + " more";
}

std::string titleOf(const std::vector<std::string>& paths, const Gathered& gathered, const MapOptions& options) {
    const std::optional<std::string> iso = gathered.time ? cli::isoTime(*gathered.time) : std::nullopt;
    const std::string time = iso ? iso->substr(0, 10) + " " + iso->substr(11) + " UTC" : "time not given";
    const std::string what = options.valueKey ? *options.valueKey : levelText(options.level);
    return filesText(paths) + ", " + time + ", " + what;
}

std::string subtitleOf(const Gathered& gathered, const MapOptions& options, std::size_t drawn) {
    std::string text = std::to_string(gathered.places.size()) + " stations read, " + std::to_string(drawn) + " drawn";
    if (!options.valueKey) {
        text += "; " + std::to_string(gathered.withoutLevel) + " without a level at " + levelText(options.level);
        text += options.interpolate ? " (interpolated in ln p where levels lie around it)" : "";
    } else {
        text += "; " + std::to_string(gathered.withoutValue) + " without a value";
    }
    return text;
}

// The stations inside the frame, thinned.
std::vector<MapStation> placed(std::vector<MapStation> stations, const MapFrame& frame, double radius, bool stationPlot,
                               std::size_t& thinnedAway) {
    std::vector<ThinningCandidate> candidates;
    std::vector<MapStation> inside;
    for (MapStation& station : stations) {
        const auto page = frame.toPage(station.longitude, station.latitude);
        if (!page || !frame.plot().contains(*page)) {
            continue;
        }
        const double id = std::isfinite(station.id) ? station.id : INFINITY;
        candidates.push_back({*page, station.levelCount, id, station.position});
        inside.push_back(std::move(station));
    }
    // A station plot is also thinned where its barb or texts would run over another's.
    std::vector<StationFootprint> footprints;
    for (const MapStation& station : inside) {
        footprints.push_back(stationPlot ? footprintOf(frame, station) : StationFootprint{});
    }
    const PlotsClash clash = [&](std::size_t kept, std::size_t candidate) {
        return footprintsOverlap(footprints[kept], footprints[candidate]);
    };
    std::vector<MapStation> kept;
    for (const std::size_t index : thinStations(candidates, radius, stationPlot ? clash : PlotsClash())) {
        kept.push_back(std::move(inside[index]));
    }
    thinnedAway = inside.size() - kept.size();
    return kept;
}

}  // namespace

int drawMapCommand(const std::vector<std::string>& paths, const cli::SharedOptions& shared, const MapOptions& options,
                   cli::OutputStream& out) {
    Gathered gathered = gather(paths, shared, options);
    if (gathered.places.empty()) {
        cli::reportMessage("no station to draw");
        return cli::kExitNoData;
    }
    const GeoExtent extent = options.extent ? *options.extent : extentAround(gathered.places);
    const Projection projection = options.projection ? *options.projection : chooseProjection(extent);
    const MapFrame frame(projection, extent);
    MapPicture picture;
    picture.stationPlot = !options.valueKey;
    picture.valueLabel = options.valueKey ? valueLabel(*options.valueKey) : "";
    picture.projectionText = projection.text();
    picture.withoutValue = gathered.withoutValue;
    picture.title = titleOf(paths, gathered, options);
    picture.stations =
        placed(std::move(gathered.stations), frame, options.thinning(), !options.valueKey, picture.thinnedAway);
    picture.subtitle = subtitleOf(gathered, options, picture.stations.size());
    if (options.valueKey) {
        double low = INFINITY;
        double high = -INFINITY;
        for (const MapStation& station : picture.stations) {
            low = std::min(low, station.value.value_or(low));
            high = std::max(high, station.value.value_or(high));
        }
        picture.classes = classesOf(*options.valueKey, low, high);
    }
    const std::optional<Coastlines> coastlines = loadCoastlines(extent);
    out.write(drawMap(picture, frame, coastlines ? &*coastlines : nullptr));
    return gathered.problems ? cli::kExitProblems : cli::kExitOk;
}

namespace {

class MapRun : public cli::CommandRun {
public:
    std::string take(const cli::ParsedOption& option) override {
        std::string error;
        takeMapOption(option, options_, error);
        return error;
    }

    std::string check(const cli::SharedOptions&) const override { return ""; }

    int run(const cli::SharedOptions& shared, const std::vector<std::string>& files,
            cli::OutputStream& out) const override {
        return drawMapCommand(files, shared, options_, out);
    }

private:
    MapOptions options_;
};

}  // namespace

std::unique_ptr<cli::CommandRun> startMap() { return std::make_unique<MapRun>(); }

}  // namespace vivezeru5::map
