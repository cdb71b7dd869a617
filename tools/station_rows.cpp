#include "station_rows.h"

#include <cmath>
#include <cstdio>

#include "utf8_text.h"
#include "value_names.h"
#include "value_text.h"
#include "vivezeru5/vivezeru5.h"

namespace vivezeru5::cli {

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

// ---- CSV

std::string csvCell(const Cell& cell, std::string_view noValue) {
    switch (cell.kind) {
        case Cell::Kind::Null:
            return csvField(noValue);
        case Cell::Kind::Number:
            return shortestText(cell.number);  // an infinity as inf or -inf, which CSV readers take for numbers
        case Cell::Kind::Whole:
            return cell.text;
        case Cell::Kind::Text:
            return csvField(cell.text);
    }
    return csvField(noValue);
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

std::string jsonCell(const Cell& cell) {
    switch (cell.kind) {
        case Cell::Kind::Null:
            return "null";
        case Cell::Kind::Number:
            return std::isfinite(cell.number) ? shortestText(cell.number) : "null";  // JSON has no infinity
        case Cell::Kind::Whole:
            return cell.text;
        case Cell::Kind::Text:
            return jsonString(cell.text);
    }
    return "null";
}

std::string jsonMember(std::string_view key, const std::string& value) { return jsonString(key) + ": " + value; }

// Whether a station object carries its levels, and on how many lines.
enum class Levels { OneLine, Indented };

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

// The cells of a station before the problems, written for `style`.
std::string rowCells(const StationOfRow& station, const std::vector<Column>& columns, const RowStyle& style) {
    std::string cells;
    for (const Column& column : columns) {
        if (column.kind == Column::Kind::Problems) {
            continue;
        }
        const Cell cell = cellOf(column, station);
        const bool csv = style.table == TableFormat::Csv;
        if (!cells.empty()) {
            cells += csv ? "," : ", ";
        }
        cells += csv ? csvCell(cell, style.noValue) : jsonMember(column.key, jsonCell(cell));
    }
    return cells;
}

std::vector<PendingRow> rowsOf(const FileReading& reading, const RowStyle& style, Levels layout) {
    const std::vector<Column> columns = rowColumns(style.columns);
    std::vector<PendingRow> rows;
    for (std::size_t k = 0; k < reading.view.soundings.size(); ++k) {
        const SoundingStationView& sounding = reading.view.soundings[k];
        const StationOfRow station{&reading, &sounding, nullptr,
                                   sounding.derived != nullptr && k < reading.flags.size() ? &reading.flags[k] : nullptr};
        PendingRow row{rowCells(station, columns, style), {}};
        if (style.withLevels && style.table != TableFormat::Csv) {
            row.levels = jsonLevels(sounding, layout);
        }
        rows.push_back(std::move(row));
    }
    for (const SurfaceStationView& surface : reading.view.surfaces) {
        const StationOfRow station{&reading, nullptr, &surface, nullptr};
        rows.push_back({rowCells(station, columns, style), {}});
    }
    return rows;
}

}  // namespace

std::string csvHeader(const RowStyle& style) {
    std::string header;
    for (const Column& column : rowColumns(style.columns)) {
        if (!header.empty()) {
            header += ',';
        }
        header += column.key;
    }
    return header + "\n";
}

std::vector<PendingRow> pendingRows(const FileReading& reading, const RowStyle& style) {
    return rowsOf(reading, style, Levels::OneLine);
}

std::string finishedRow(const PendingRow& row, std::string_view problems, const RowStyle& style) {
    if (style.table == TableFormat::Csv) {
        return row.cells + "," + csvField(problems) + "\n";
    }
    std::string object = "{" + row.cells + ", " + jsonMember("problems", jsonString(problems));
    if (!row.levels.empty()) {
        object += ", " + jsonMember("levels", row.levels);
    }
    return object + (style.table == TableFormat::JsonLines ? "}\n" : "}");
}

std::string finishedRows(const FileReading& reading, const RowStyle& style) {
    const std::string problems = problemsText(reading);
    std::string rows;
    for (const PendingRow& row : pendingRows(reading, style)) {
        rows += finishedRow(row, problems, style);
    }
    return rows;
}

std::string jsonDocument(const FileReading& reading, const RowStyle& style) {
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
    RowStyle objects = style;
    objects.table = TableFormat::Json;
    objects.withLevels = true;
    const std::string problems = problemsText(reading);
    const std::vector<PendingRow> stations = rowsOf(reading, objects, Levels::Indented);
    for (std::size_t k = 0; k < stations.size(); ++k) {
        document += k == 0 ? "\n " : ",\n ";
        std::string object = "{" + stations[k].cells + ", " + jsonMember("problems", jsonString(problems));
        if (!stations[k].levels.empty()) {
            object += ",\n  " + jsonMember("levels", stations[k].levels);
        }
        document += object + "}";
    }
    return document + (stations.empty() ? "]}\n" : "\n ]}\n");
}

}  // namespace vivezeru5::cli
