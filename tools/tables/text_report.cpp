/*
 * Prints one file as a readable text report, or its raw block as one number a line.
 * printTextReport writes the file's header lines, then each sounding station (position, level
 * table, derived values with flag marks and footnotes, and optionally parameters), then each
 * surface station's values in rows of eleven. The helpers in the anonymous namespace each format
 * one part, padding cells to fixed widths counted in characters rather than bytes so that
 * multi-byte units line up.
 */
#include "tables/text_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "reading/value_names.h"
#include "tables/parameter_columns.h"
#include "tables/utf8_text.h"
#include "tables/value_text.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {
namespace {

// Put beside a flagged derived value and again before its footnote, so the two can be matched.
constexpr const char* kFlagMark = "*";

// Exact comparison against the library's missing_value marker.
bool isMissing(float value) { return value == missing_value; }

// "YYYY-MM-DD HH:00" for a date (see isoTime), the four values as they
// stand for any other.
std::string timeText(const ObservationTime& time, FileFormat format) {
    // All four missing means the format carries no time; a partial time falls through to isoTime
    // or the plain dump below.
    if (isMissing(time.year) && isMissing(time.month) && isMissing(time.day) && isMissing(time.hour)) {
        return "not carried by this format";
    }
    if (std::optional<std::string> iso = isoTime(time)) {
        // isoTime's separator becomes a blank: "YYYY-MM-DDTHH:00" turns into "YYYY-MM-DD HH:00".
        std::replace(iso->begin(), iso->end(), 'T', ' ');
        return *iso;
    }
    // Room for four %g numbers and the words; snprintf cuts rather than overruns.
    char text[160];
    std::snprintf(text, sizeof text, "year %g, month %g, day %g, hour %g", static_cast<double>(time.year),
                  static_cast<double>(time.month), static_cast<double>(time.day), static_cast<double>(time.hour));
    (void)format;
    return text;
}

// `text` after blanks that make it `width` columns wide.
std::string rightAligned(std::string_view text, std::size_t width) {
    // Width in characters, so "°C" (three bytes) pads to the same column as a two-byte ASCII unit;
    // text already wider than `width` comes back whole and unpadded.
    const std::size_t shown = displayWidth(text);
    return std::string(shown < width ? width - shown : 0, ' ') + std::string(text);
}

void printLevels(OutputStream& out, const SoundingStationView& station) {
    constexpr std::size_t kColumn = 10;
    const int levelValues = value_count(ValueGroup::level);
    std::string labels;
    std::string units;
    for (int j = 0; j < levelValues; ++j) {
        // A slot the library does not name gets an empty ValueName, so its header cells are
        // blanks.
        const ValueName name = value_name(ValueGroup::level, j).value_or(ValueName{});
        labels += rightAligned(name.label, kColumn);
        units += rightAligned(name.unit, kColumn);
    }
    out.print("%s\n%s\n", labels.c_str(), units.c_str());
    for (std::size_t i = 0; i < station.levelCount; ++i) {
        // Each level holds levelValues floats in a row, so level i starts at i * levelValues.
        const float* level = station.levels + i * static_cast<std::size_t>(levelValues);
        for (int j = 0; j < levelValues; ++j) {
            out.print("%s", valueCell(shownLevelValue(level, j), 10).c_str());
        }
        out.print("\n");
    }
}

void printDerived(OutputStream& out, const float* derived, const StationFlags& flags) {
    // Escape codes are added only when the stream shows dim text.
    const bool grey = showsDimText(out.stream());
    out.print("  derived values (0 where the analysis does not reach)\n");
    for (int slot = 0; slot < derivedValueCount(); ++slot) {
        const ValueName name = derivedValueName(slot);
        const std::string_view flag = outcome_flag(flags[slot]);
        std::string line =
            "  " + std::string(slot < 9 ? " " : "") + std::to_string(slot + 1) + "  " + std::string(name.label);
        line.resize(std::max<std::size_t>(line.size(), 34), ' ');
        // On a terminal a value that means nothing is shown dim.
        const bool dim = grey && !outcome_meaningful(flags[slot]);
        // \x1b[2m turns faint on and \x1b[22m back to normal, around the value cell only.
        line += (dim ? "\x1b[2m" : "") + valueCell(derived[slot], 10) + (dim ? "\x1b[22m" : "");
        if (!name.unit.empty()) {
            line.append("  ").append(name.unit);
        }
        if (!flag.empty()) {
            // The mark stands in one column whatever the unit ("°C" is two characters wide).
            const std::size_t unitWidth = displayWidth(name.unit);
            // Both branches place the mark six columns past the value: "°C" (width 2) gives "  °C"
            // plus 2 blanks, no unit gives 6 blanks.
            line += std::string(unitWidth == 0 ? 6 : 4 - unitWidth, ' ') + "  " + kFlagMark + " " + std::string(flag);
        }
        out.print("%s\n", line.c_str());
    }
    // Footnotes follow kAllFlags' order, one per distinct flag however many slots carry it.
    for (const Outcome flag : kAllFlags) {
        if (std::find(flags.begin(), flags.end(), flag) != flags.end()) {
            out.print("  %s %s: %s\n", kFlagMark, std::string(outcome_flag(flag)).c_str(),
                      std::string(outcome_reason(flag)).c_str());
        }
    }
}

void printSoundingStation(OutputStream& out, const SoundingStationView& station, const StationFlags* flags,
                          FileFormat format) {
    out.print("\nstation %s   lat %s   lon %s   ", identifierText(station).c_str(),
              valueCell(station.latitude, 0).c_str(), valueCell(station.longitude, 0).c_str());
    // A format whose shape carries no elevation prints that fact instead of the stored number.
    if (traitsOf(format).shape.carries_elevation == 0) {
        out.print("elevation not carried");
    } else {
        out.print("elevation %s m", valueCell(station.elevation, 0).c_str());
    }
    out.print("   levels %zu\n", station.levelCount);
    if (station.levelCount > 0) {
        printLevels(out, station);
    }
    // Derived values need both the derived array and the flags; without either, only position and
    // levels are printed.
    if (station.derived != nullptr && flags != nullptr) {
        printDerived(out, station.derived, *flags);
    }
}

void printSurfaceStation(OutputStream& out, const SurfaceStationView& station, const FormatShape& shape) {
    const float* values = station.values;
    // Position values are found through the group's indexes, not fixed offsets.
    const PositionIndexes& at = positionIndexes(ValueGroup::surface);
    out.print("\nstation %s   lat %s   lon %s   elevation %s m\n", identifierText(values[at.id]).c_str(),
              valueCell(values[at.latitude], 0).c_str(), valueCell(values[at.longitude], 0).c_str(),
              valueCell(values[at.elevation], 0).c_str());
    constexpr int kPerRow = 11;
    // n counts values from 1 as shown, so values[n - 1] is the cell; with position_values 4 and
    // surface_stride 26 the rows cover 5–15, then 16–26.
    for (int first = shape.position_values + 1; first <= shape.surface_stride; first += kPerRow) {
        // Clamped so the last row stops at the stride.
        const int last = std::min(first + kPerRow - 1, shape.surface_stride);
        out.print("  value");
        for (int n = first; n <= last; ++n) {
            out.print("%9d", n);
        }
        out.print("\n       ");
        for (int n = first; n <= last; ++n) {
            out.print("%s", valueCell(values[n - 1], 9).c_str());
        }
        out.print("\n");
    }
}

}  // namespace

void printTextReport(OutputStream& out, const FileContents& reading, bool withParameters) {
    const FormatTraits& traits = traitsOf(reading.format);
    const BlockView& view = reading.view;
    out.print("file: %s\n", reading.path.c_str());
    out.print("format: %s (%s, read with %s)\n", traits.optionName, traits.description, traits.readerName);
    out.print("observation time: %s\n", timeText(view.time, reading.format).c_str());
    out.print("stations: %zu\n", view.stationCount);
    for (std::size_t k = 0; k < view.soundings.size(); ++k) {
        // reading.flags may be shorter than soundings; a station without an entry gets null and
        // prints no derived values.
        printSoundingStation(out, view.soundings[k], k < reading.flags.size() ? &reading.flags[k] : nullptr,
                             reading.format);
        if (withParameters) {
            printParameters(out, view.soundings[k]);
        }
    }
    // Surface stations are printed after every sounding.
    for (const auto& station : view.surfaces) {
        printSurfaceStation(out, station, traits.shape);
    }
}

void printBlock(OutputStream& out, const FileContents& reading) {
    const float* block = reading.block.get();
    for (std::size_t i = 0; i < reading.view.length; ++i) {
        // %.9g gives enough digits for each float to read back as the same value; the loop stops
        // at view.length.
        out.print("%.9g\n", static_cast<double>(block[i]));
    }
}

}  // namespace vivezeru5::cli
