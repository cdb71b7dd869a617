#include "station_rows.h"

#include <cmath>

#include "parameter_columns.h"
#include "utf8_text.h"
#include "value_names.h"
#include "value_text.h"
#include "vivezeru5/vivezeru5.h"

namespace vivezeru5::cli {
namespace {

// The columns every row starts with.
std::vector<std::string> commonColumns() {
    return {"file", "format", "time", kStationIdKey, "sounding", kLongitudeKey, kLatitudeKey, kElevationKey,
            kLevelCountKey};
}

// The surface values after the position, numbered from 1 as in the file.
const vivezeru5_format_shape& surfaceShape() { return traitsOf(FileFormat::Surface).shape; }
int firstSurfaceValue() { return surfaceShape().position_values + 1; }
int lastSurfaceValue() { return surfaceShape().surface_stride; }

// The fields of a station row before the value groups.
struct RowStart {
    float id;
    std::size_t position;  // the station's place in its file, from 0
    float longitude;
    float latitude;
    std::optional<float> elevation;     // none: the format carries no elevation
    std::optional<std::size_t> levels;  // none: surface report
};

std::optional<float> elevationOf(FileFormat format, float elevation) {
    if (traitsOf(format).shape.carries_elevation == 0) {
        return std::nullopt;
    }
    return elevation;
}

RowStart soundingStart(const FileReading& reading, const SoundingStationView& station) {
    return {station.id, station.position, station.longitude, station.latitude,
            elevationOf(reading.format, station.elevation), station.levelCount};
}

RowStart surfaceStart(const SurfaceStationView& station) {
    const PositionIndexes& at = positionIndexes(VIVEZERU5_SURFACE_VALUES);
    const float* values = station.values;
    return {values[at.id], station.position, values[at.longitude], values[at.latitude], values[at.elevation],
            std::nullopt};
}

std::string surfaceKey(int number) { return valueName(VIVEZERU5_SURFACE_VALUES, number - 1).key; }

// ---- CSV

}  // namespace

std::string csvField(std::string_view raw) {
    const std::string text = validUtf8(raw);
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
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

namespace {

// A value as the block holds it; a NaN, which no CSV reader takes for a
// number, as the cell the user chose (empty unless --na).
std::string csvNumber(float value, std::string_view notANumber) {
    return std::isnan(value) ? csvField(notANumber) : shortestText(value);
}

// A position or surface value: the missing value -9999 is no value either,
// the cell of a NaN, as JSON writes both null.
std::string csvValue(float value, std::string_view notANumber) {
    return value == VIVEZERU5_MISSING ? csvField(notANumber) : csvNumber(value, notANumber);
}

std::string csvStart(const FileReading& reading, const RowStart& start, std::string_view notANumber) {
    const std::string id = std::isnan(start.id) ? csvField(notANumber) : csvField(identifierText(start.id));
    std::string line = csvField(reading.path) + "," + traitsOf(reading.format).optionName + "," +
                       isoTime(reading.view.time).value_or("") + "," + id + "," + std::to_string(start.position) +
                       "," + csvValue(start.longitude, notANumber) + "," + csvValue(start.latitude, notANumber) +
                       ",";
    if (start.elevation) {
        line += csvValue(*start.elevation, notANumber);
    }
    line += ",";
    if (start.levels) {
        line += std::to_string(*start.levels);
    }
    return line;
}

std::string csvDerived(const float* derived, const StationFlags* flags, std::string_view notANumber) {
    std::string cells;
    for (int slot = 0; slot < derivedValueCount(); ++slot) {
        cells += ",";
        if (derived != nullptr) {
            cells += csvNumber(derived[slot], notANumber) + "," + std::string(flagName((*flags)[slot]));
        } else {
            cells += ",";
        }
    }
    return cells;
}

std::string csvSurface(const float* values, std::string_view notANumber) {
    std::string cells;
    for (int number = firstSurfaceValue(); number <= lastSurfaceValue(); ++number) {
        cells += ",";
        if (values != nullptr) {
            cells += csvValue(values[number - 1], notANumber);
        }
    }
    return cells;
}

// ---- JSON

// A JSON string of `raw`, made valid UTF-8 first.
std::string jsonString(std::string_view raw) {
    std::string quoted = "\"";
    for (const char c : validUtf8(raw)) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\r':
                quoted += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

// A number, or null for the missing value and for what is no number.
std::string jsonValue(float value) {
    if (value == VIVEZERU5_MISSING || !std::isfinite(value)) {
        return "null";
    }
    return shortestText(value);
}

std::string jsonRaw(float value) { return std::isfinite(value) ? shortestText(value) : "null"; }

std::string jsonMember(std::string_view key, const std::string& value) { return jsonString(key) + ": " + value; }

std::string jsonStart(const FileReading& reading, const RowStart& start) {
    const auto time = isoTime(reading.view.time);
    std::string members = jsonMember("file", jsonString(reading.path)) + ", " +
                          jsonMember("format", jsonString(traitsOf(reading.format).optionName)) + ", " +
                          jsonMember("time", time ? jsonString(*time) : "null") + ", " +
                          jsonMember(kStationIdKey, std::isfinite(start.id) ? identifierText(start.id) : "null") +
                          ", " + jsonMember("sounding", std::to_string(start.position)) + ", " +
                          jsonMember(kLongitudeKey, jsonValue(start.longitude)) + ", " +
                          jsonMember(kLatitudeKey, jsonValue(start.latitude)) + ", " +
                          jsonMember(kElevationKey, start.elevation ? jsonValue(*start.elevation) : "null");
    if (start.levels) {
        members += ", " + jsonMember(kLevelCountKey, std::to_string(*start.levels));
    }
    return members;
}

std::string jsonDerived(const float* derived, const StationFlags& flags) {
    std::string members;
    for (int slot = 0; slot < derivedValueCount(); ++slot) {
        const std::string key = derivedValueName(slot).key;
        const QualityFlag flag = flags[slot];
        if (flag == kNoFlag) {
            members += ", " + jsonMember(key, jsonRaw(derived[slot])) + ", " + jsonMember(key + "_flag", "null");
        } else if (flagMeansNothing(flag)) {
            members += ", " + jsonMember(key, "null") + ", " + jsonMember(key + "_raw", jsonRaw(derived[slot])) +
                       ", " + jsonMember(key + "_flag", jsonString(flagName(flag)));
        } else {
            // A real value with a caveat: the number stays, the flag beside it.
            members += ", " + jsonMember(key, jsonRaw(derived[slot])) + ", " +
                       jsonMember(key + "_flag", jsonString(flagName(flag)));
        }
    }
    return members;
}

std::string jsonSurface(const float* values) {
    std::string members;
    for (int number = firstSurfaceValue(); number <= lastSurfaceValue(); ++number) {
        members += ", " + jsonMember(surfaceKey(number), jsonValue(values[number - 1]));
    }
    return members;
}

// Whether a station object carries its levels, and on how many lines.
enum class Levels { Left, Indented, OneLine };

std::string jsonLevels(const SoundingStationView& station, Levels layout) {
    std::string levels = "[";
    const int levelValues = valueCount(VIVEZERU5_LEVEL_VALUES);
    const char* const before = layout == Levels::OneLine ? "" : "\n    ";
    for (std::size_t i = 0; i < station.levelCount; ++i) {
        levels += i == 0 ? before : std::string(",") + (layout == Levels::OneLine ? " " : before);
        levels += "[";
        for (int j = 0; j < levelValues; ++j) {
            levels += j == 0 ? "" : ", ";
            levels += jsonValue(shownLevelValue(station.levels + i * static_cast<std::size_t>(levelValues), j));
        }
        levels += "]";
    }
    return levels + (station.levelCount > 0 && layout == Levels::Indented ? "\n  ]" : "]");
}

// The members of every station object of a file, in file order.
std::vector<std::string> stationMembers(const FileReading& reading, Levels layout, bool withParameters) {
    std::vector<std::string> objects;
    for (std::size_t k = 0; k < reading.view.soundings.size(); ++k) {
        const SoundingStationView& station = reading.view.soundings[k];
        std::string members = jsonStart(reading, soundingStart(reading, station));
        if (station.derived != nullptr) {
            members += jsonDerived(station.derived, reading.flags[k]);
        }
        if (withParameters) {
            members += parameterJsonMembers(station);
        }
        if (layout != Levels::Left) {
            members += (layout == Levels::OneLine ? ", " : ",\n  ") + jsonMember("levels", jsonLevels(station, layout));
        }
        objects.push_back(members);
    }
    for (const SurfaceStationView& station : reading.view.surfaces) {
        objects.push_back(jsonStart(reading, surfaceStart(station)) + jsonSurface(station.values));
    }
    return objects;
}

}  // namespace

RowColumns columnsOf(FileFormat format) {
    const vivezeru5_format_shape& shape = traitsOf(format).shape;
    return {shape.analysed != 0, shape.soundings == 0};
}

RowColumns everyColumn() { return {true, true}; }

std::string csvHeader(RowColumns columns) {
    std::string header;
    for (const std::string& column : commonColumns()) {
        if (!header.empty()) {
            header += ',';
        }
        header += column;
    }
    if (columns.derived) {
        for (int slot = 0; slot < derivedValueCount(); ++slot) {
            const vivezeru5_value_name name = derivedValueName(slot);
            header += ',';
            header += name.key;
            header += ',';
            header += name.key;
            header += "_flag";
        }
    }
    if (columns.surface) {
        for (int number = firstSurfaceValue(); number <= lastSurfaceValue(); ++number) {
            header += ',';
            header += surfaceKey(number);
        }
    }
    if (columns.parameters) {
        header += parameterCsvHeader();
    }
    return header + "\n";
}

std::string csvRows(const FileReading& reading, RowColumns columns, std::string_view notANumber) {
    std::string rows;
    for (std::size_t k = 0; k < reading.view.soundings.size(); ++k) {
        const SoundingStationView& station = reading.view.soundings[k];
        rows += csvStart(reading, soundingStart(reading, station), notANumber);
        if (columns.derived) {
            rows += csvDerived(station.derived, station.derived != nullptr ? &reading.flags[k] : nullptr, notANumber);
        }
        if (columns.surface) {
            rows += csvSurface(nullptr, notANumber);
        }
        if (columns.parameters) {
            rows += parameterCsvCells(&station, notANumber);
        }
        rows += "\n";
    }
    for (const SurfaceStationView& station : reading.view.surfaces) {
        rows += csvStart(reading, surfaceStart(station), notANumber);
        if (columns.derived) {
            rows += csvDerived(nullptr, nullptr, notANumber);
        }
        if (columns.surface) {
            rows += csvSurface(station.values, notANumber);
        }
        if (columns.parameters) {
            rows += parameterCsvCells(nullptr, notANumber);
        }
        rows += "\n";
    }
    return rows;
}

std::vector<std::string> jsonRows(const FileReading& reading, bool withParameters) {
    std::vector<std::string> rows;
    for (const std::string& members : stationMembers(reading, Levels::Left, withParameters)) {
        rows.push_back("{" + members + "}");
    }
    return rows;
}

std::string jsonLines(const FileReading& reading, bool withLevels, bool withParameters) {
    std::string lines;
    for (const std::string& members :
         stationMembers(reading, withLevels ? Levels::OneLine : Levels::Left, withParameters)) {
        lines += "{" + members + "}\n";
    }
    return lines;
}

std::string jsonDocument(const FileReading& reading, bool withParameters) {
    const auto time = isoTime(reading.view.time);
    std::string document(1, '{');
    document += jsonMember("file", jsonString(reading.path)) + ",\n " +
                jsonMember("format", jsonString(traitsOf(reading.format).optionName)) + ",\n " +
                jsonMember("time", time ? jsonString(*time) : "null") + ",\n " + jsonMember("problems", "[");
    for (std::size_t i = 0; i < reading.problems.size(); ++i) {
        document += i == 0 ? "" : ", ";
        document += jsonString(reading.path + ": " + reading.problems[i]);
    }
    document += "],\n " + jsonMember("stations", "[");
    const std::vector<std::string> stations = stationMembers(reading, Levels::Indented, withParameters);
    for (std::size_t k = 0; k < stations.size(); ++k) {
        document += k == 0 ? "\n {" : ",\n {";
        document += stations[k];
        document += '}';
    }
    return document + (stations.empty() ? "]}\n" : "\n ]}\n");
}

}  // namespace vivezeru5::cli
