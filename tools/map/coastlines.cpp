#include "map/coastlines.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace vivezeru5::map {
namespace {

constexpr double kStepsPerDegree = 100;
constexpr std::string_view kHeader = "vivezeru5-coastlines 1";

// Reads the integers of one line of outline points: the count, the first
// point and the differences. None when the line is not such a list.
std::optional<GeoLine> lineOf(std::string_view text) {
    std::vector<long> values;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        while (at < end && *at == ' ') {
            ++at;
        }
        if (at == end) {
            break;
        }
        long value = 0;
        const auto [stop, error] = std::from_chars(at, end, value);
        if (error != std::errc()) {
            return std::nullopt;
        }
        values.push_back(value);
        at = stop;
    }
    if (values.size() < 3 || values[0] < 1 || values.size() != 1 + 2 * static_cast<std::size_t>(values[0])) {
        return std::nullopt;
    }
    GeoLine line;
    line.reserve(static_cast<std::size_t>(values[0]));
    long x = 0;
    long y = 0;
    for (std::size_t i = 1; i < values.size(); i += 2) {
        x += values[i];
        y += values[i + 1];
        line.push_back({x / kStepsPerDegree, y / kStepsPerDegree});
    }
    return line;
}

}  // namespace

std::string_view resolutionFor(double longitudeSpan, double latitudeSpan) {
    return longitudeSpan > 60 || latitudeSpan > 40 ? "110m" : "50m";
}

std::optional<Coastlines> parseCoastlines(std::string_view text, std::string_view resolution) {
    if (!text.starts_with(kHeader)) {
        return std::nullopt;
    }
    Coastlines coastlines;
    std::vector<GeoLine>* into = nullptr;
    bool inResolution = false;
    bool found = false;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t stop = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        if (line.starts_with("resolution ")) {
            inResolution = line.substr(11) == resolution;
            found = found || inResolution;
            into = nullptr;
        } else if (!inResolution) {
            continue;
        } else if (line == "land") {
            into = &coastlines.land;
        } else if (line == "borders") {
            into = &coastlines.borders;
        } else if (line == "states") {
            into = &coastlines.states;
        } else if (line == "end") {
            return coastlines;
        } else if (into != nullptr) {
            auto points = lineOf(line);
            if (!points) {
                return std::nullopt;
            }
            into->push_back(std::move(*points));
        }
    }
    return found ? std::optional<Coastlines>(std::move(coastlines)) : std::nullopt;
}

std::optional<std::string> coastlineFilePath() {
    if (const char* named = std::getenv("VIVEZERU5_COASTLINES"); named != nullptr && *named != '\0') {
        return std::string(named);
    }
    const auto program = cli::runningProgram();
    if (!program) {
        return std::nullopt;
    }
    const std::filesystem::path file = program->parent_path().parent_path() / "share" / "vivezeru5" / "coastlines.txt";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::u8string text = file.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace vivezeru5::map
