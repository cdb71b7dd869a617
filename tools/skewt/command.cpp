#include "skewt/command.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "command_table.h"
#include "file_reading.h"
#include "help_text.h"
#include "option_parser.h"
#include "shared_options.h"
#include "station_choice.h"
#include "utf8_paths.h"
#include "skewt/diagram.h"
#include "value_text.h"
#include "vivezeru5/vivezeru5.h"

namespace vivezeru5::skewt {
namespace {

using cli::FileFormat;
using cli::kExitNoData;
using cli::kExitOk;
using cli::kExitUsage;
using cli::SoundingStationView;


// The command's entry in the tool's command table.
const cli::CommandDoc& command() { return cli::entryOf(cli::Command::SkewT); }

struct Arguments {
    std::string path;
    cli::SharedOptions shared;
};

int usageError(const std::string& message) {
    std::fprintf(stderr, "vivezeru5: %s\n%s", message.c_str(), cli::usageText(&command()).c_str());
    return kExitUsage;
}

int failure(const std::string& path, const std::string& message) {
    std::fprintf(stderr, "vivezeru5: %s: %s\n", path.c_str(), message.c_str());
    return kExitNoData;
}

// Parses the arguments; returns an exit status when the command is not to
// run (a usage error, or help).
std::optional<int> parseArguments(int argc, char** argv, Arguments& arguments) {
    const cli::ParsedArguments parsed = cli::parseArguments(std::span(argv, argv + argc), cli::syntaxesOf(command().options));
    if (!parsed.error.empty()) {
        return usageError(parsed.error);
    }
    for (const cli::ParsedOption& option : parsed.options) {
        std::string error;
        cli::takeSharedOption(option, arguments.shared, error);
        if (!error.empty()) {
            return usageError(error);
        }
    }
    if (arguments.shared.help) {
        std::fputs(cli::helpText(&command()).c_str(), stdout);
        return kExitOk;
    }
    if (const std::string error = cli::operandCountError(command(), parsed.operands.size()); !error.empty()) {
        return usageError(error);
    }
    arguments.path = parsed.operands.front();
    return std::nullopt;
}

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string title(const SoundingStationView& station, const cli::ObservationTime& time) {
    const std::optional<std::string> iso = cli::isoTime(time);
    return "Station " + cli::identifierText(station.id) + ", " +
           (iso ? iso->substr(0, 10) + " " + iso->substr(11) + " UTC" : std::string("observation time not given"));
}

// A path as the subtitle has room for it: its last 48 characters after "...".
std::string shortenedPath(const std::string& path) {
    constexpr std::size_t kShown = 48;
    return path.size() <= kShown ? path : "..." + path.substr(path.size() - kShown);
}

std::string subtitle(const SoundingStationView& station, FileFormat format, const std::string& path) {
    std::string text = "lat " + formatted("%.2f", station.latitude) + ", lon " + formatted("%.2f", station.longitude);
    if (cli::traitsOf(format).shape.carries_elevation != 0 && station.elevation != VIVEZERU5_MISSING) {
        text += ", elevation " + formatted("%.0f", station.elevation) + " m";
    }
    return text + ", " + std::to_string(station.levelCount) + " levels; " + shortenedPath(path) + " (" +
           cli::traitsOf(format).optionName + ")";
}

// The flags' names, and what each flag that occurs means, in the order flags are tested.
void describeFlags(const cli::StationFlags& flags, StationDiagram& diagram) {
    for (int slot = 0; slot < kDerivedCount; ++slot) {
        diagram.flags[slot] = {std::string(cli::flagName(flags[slot])), cli::flagMeansNothing(flags[slot])};
    }
    for (const cli::QualityFlag flag : cli::kAllFlags) {
        if (std::find(flags.begin(), flags.end(), flag) != flags.end()) {
            diagram.notes.push_back({std::string(cli::flagName(flag)), std::string(cli::flagReason(flag))});
        }
    }
}

bool writeText(const std::string& text, const std::optional<std::string>& output, std::FILE* standardOutput) {
    if (!output) {
        return std::fwrite(text.data(), 1, text.size(), standardOutput) == text.size() &&
               std::fflush(standardOutput) == 0;
    }
    std::FILE* file = cli::openFileUtf8(*output, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

int draw(const Arguments& arguments, cli::FileReading& reading, std::FILE* standardOutput) {
    const std::size_t stations = reading.view.soundings.size();
    if (arguments.shared.choice.any()) {
        if (const auto message = cli::keepChosenStation(reading, arguments.shared.choice)) {
            return failure(arguments.path, *message);
        }
    }
    if (reading.view.soundings.empty()) {
        return failure(arguments.path, "no station in the file");
    }
    const SoundingStationView& station = reading.view.soundings.front();
    StationDiagram diagram;
    diagram.title = title(station, reading.view.time);
    diagram.subtitle = subtitle(station, reading.format, arguments.path);
    diagram.levels = station.levels;
    diagram.levelCount = station.levelCount;
    diagram.derived = station.derived;
    diagram.latitude = station.latitude;
    if (!reading.flags.empty()) {
        describeFlags(reading.flags.front(), diagram);
    }
    if (!writeText(drawStationDiagram(diagram), arguments.shared.output, standardOutput)) {
        return failure(arguments.shared.output.value_or("standard output"),
                       std::string("cannot write the diagram: ") + std::strerror(errno));
    }
    if (!arguments.shared.choice.any() && stations > 1) {
        std::fprintf(stderr, "vivezeru5: %s: %zu stations; drew the first (%s), choose another with --station\n",
                     arguments.path.c_str(), stations, cli::identifierText(station.id).c_str());
    }
    return kExitOk;
}

}  // namespace

int runSkewTCommand(int argc, char** argv) {
    Arguments arguments;
    if (const auto status = parseArguments(argc, argv, arguments)) {
        return *status;
    }
    cli::FileReading reading = cli::readFile(arguments.path, arguments.shared.format);
    if (!reading.failure.empty()) {
        return failure(arguments.path, reading.failure);
    }
    if (cli::traitsOf(reading.format).shape.soundings == 0) {
        return failure(arguments.path, "surface reports have no sounding to draw");
    }
    const int status = draw(arguments, reading, stdout);
    for (const std::string& problem : reading.problems) {
        std::fprintf(stderr, "vivezeru5: %s: %s\n", arguments.path.c_str(), problem.c_str());
    }
    return status == kExitOk ? cli::exitStatusOf(reading.outcome()) : status;
}

}  // namespace vivezeru5::skewt
