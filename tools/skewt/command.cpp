#include "skewt/command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "command_line/messages.h"
#include "platform/utf8_paths.h"
#include "reading/file_reading.h"
#include "reading/station_choice.h"
#include "skewt/diagram.h"
#include "tables/value_text.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::skewt {
namespace {

using cli::FileFormat;
using cli::kExitNoData;
using cli::kExitOk;
using cli::SoundingStationView;

int failure(const std::string& path, const std::string& message) {
    cli::reportAbout(path, message);
    return kExitNoData;
}

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string title(const SoundingStationView& station, const cli::ObservationTime& time) {
    const std::optional<std::string> iso = cli::isoTime(time);
    return "Station " + cli::identifierText(station) + ", " +
           (iso ? iso->substr(0, 10) + " " + iso->substr(11) + " UTC" : std::string("observation time not given"));
}

// A path as the subtitle has room for it: its last 48 characters after "...".
std::string shortenedPath(const std::string& path) {
    constexpr std::size_t kShown = 48;
    return path.size() <= kShown ? path : "..." + path.substr(path.size() - kShown);
}

std::string subtitle(const SoundingStationView& station, FileFormat format, const std::string& path) {
    std::string text = "lat " + formatted("%.2f", station.latitude) + ", lon " + formatted("%.2f", station.longitude);
    if (cli::traitsOf(format).shape.carries_elevation != 0 && station.elevation != missing_value) {
        text += ", elevation " + formatted("%.0f", station.elevation) + " m";
    }
    return text + ", " + std::to_string(station.levelCount) + " levels; " + shortenedPath(path) + " (" +
           cli::traitsOf(format).optionName + ")";
}

// The flags' names, and what each flag that occurs means, in the order flags are tested.
void describeFlags(const cli::StationFlags& flags, StationDiagram& diagram) {
    for (int slot = 0; slot < kDerivedCount; ++slot) {
        diagram.flags[slot] = {std::string(outcome_flag(flags[slot])), !outcome_meaningful(flags[slot])};
    }
    for (const Outcome flag : cli::kAllFlags) {
        if (std::find(flags.begin(), flags.end(), flag) != flags.end()) {
            diagram.notes.push_back({std::string(outcome_flag(flag)), std::string(outcome_reason(flag))});
        }
    }
}

int draw(const std::string& path, const cli::SharedOptions& shared, const SkewTOptions& options,
         cli::FileContents& reading, cli::OutputStream& out) {
    const std::size_t stations = reading.view.soundings.size();
    if (shared.choice.any()) {
        if (const auto message = cli::keepChosenStation(reading, shared.choice)) {
            return failure(path, *message);
        }
    }
    if (reading.view.soundings.empty()) {
        return failure(path, "no station in the file");
    }
    const SoundingStationView& station = reading.view.soundings.front();
    StationDiagram diagram;
    diagram.title = title(station, reading.view.time);
    diagram.subtitle = subtitle(station, reading.format, path);
    diagram.levels = station.levels;
    diagram.levelCount = station.levelCount;
    diagram.derived = station.derived;
    diagram.latitude = station.latitude;
    diagram.parcel = options.parcel;
    if (!reading.flags.empty()) {
        describeFlags(reading.flags.front(), diagram);
    }
    out.write(drawStationDiagram(diagram));
    if (!shared.choice.any() && stations > 1) {
        cli::reportAbout(path, std::to_string(stations) + " stations; drew the first (" + cli::identifierText(station) +
                                   "), choose another with --station");
    }
    return kExitOk;
}

}  // namespace

int drawSkewT(const std::string& path, const cli::SharedOptions& shared, const SkewTOptions& options,
              cli::OutputStream& out) {
    cli::FileContents reading = cli::readFile(path, shared.format);
    if (!reading.failure.empty()) {
        return failure(path, reading.failure);
    }
    if (cli::traitsOf(reading.format).shape.soundings == 0) {
        return failure(path, "surface reports have no sounding to draw");
    }
    const int status = draw(path, shared, options, reading, out);
    cli::reportProblems(reading);
    return status == kExitOk ? cli::exitStatusOf(reading.outcome()) : status;
}

namespace {

class SkewTRun : public cli::CommandRun {
public:
    std::string take(const cli::ParsedOption& option) override {
        std::string error;
        takeSkewTOption(option, options_, error);
        return error;
    }

    std::string check(const cli::SharedOptions&) const override { return ""; }

    int run(const cli::SharedOptions& shared, const std::vector<std::string>& files,
            cli::OutputStream& out) const override {
        return drawSkewT(files.front(), shared, options_, out);
    }

private:
    SkewTOptions options_;
};

}  // namespace

std::unique_ptr<cli::CommandRun> startSkewT() { return std::make_unique<SkewTRun>(); }

}  // namespace vivezeru5::skewt
