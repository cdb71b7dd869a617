/*
 * Builds the ordered columns of a station row and each station's cell, the one place where the
 * CSV, JSON and JSON Lines writers get their keys and null cells. rowColumns picks either the
 * level layout or the station layout with its optional groups. isFileColumn and fileColumnText
 * give the columns written once a file. cellOf dispatches every other column by kind to a helper
 * that reads the sounding view or the surface view of a StationOfRow. NaN, missing_value and the
 * missing height turn into Null cells rather than numbers.
 */
#include "tables/row_columns.h"

#include <cmath>

#include "reading/value_names.h"
#include "tables/value_text.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {
namespace {

const FormatShape& surfaceShape() { return traitsOf(FileFormat::surface).shape; }
// Surface values are numbered from 1 as in the file. With position_values 3, the first surface
// column is number 4, and surfaceCell reads values[3].
int firstSurfaceValue() { return surfaceShape().position_values + 1; }
int lastSurfaceValue() { return surfaceShape().surface_stride; }

// A default Cell has Kind::Null.
Cell nullCell() { return {}; }
Cell numberCell(float value) {
    Cell cell;
    cell.kind = Cell::Kind::Number;
    cell.number = value;
    return cell;
}
Cell identifierCell(float value) {
    Cell cell = numberCell(value);
    // Keeps the float in `number`; only the kind differs, so the writer spells it with
    // identifierText.
    cell.kind = Cell::Kind::Identifier;
    return cell;
}
Cell decimalCell(double value) {
    Cell cell;
    cell.kind = Cell::Kind::Decimal;
    cell.decimal = value;
    return cell;
}
Cell integerCell(std::int64_t value) {
    Cell cell;
    cell.kind = Cell::Kind::Integer;
    cell.integer = value;
    return cell;
}
Cell wordCell(std::string_view word) {
    Cell cell;
    cell.kind = Cell::Kind::Word;
    cell.word = word;
    return cell;
}

// A value the block holds: none when it is NaN.
Cell blockNumber(float value) { return std::isnan(value) ? nullCell() : numberCell(value); }

// A position or surface value: the missing value -9999 is none either.
Cell positionValue(float value) { return value == missing_value ? nullCell() : blockNumber(value); }

// A position value of the station, sounding or surface report, as its block holds it.
float stationValue(const StationOfRow& station, float SoundingStationView::*field, int PositionIndexes::*index) {
    // The sounding wins when both are set; otherwise `surface` must be non-null, and its value is
    // found through the surface group's position index.
    if (station.sounding != nullptr) {
        return station.sounding->*field;
    }
    return station.surface->values[positionIndexes(ValueGroup::surface).*index];
}

Cell stationIdCell(const StationOfRow& station) {
    // An id the reading gives for the file takes precedence over the id the block holds.
    if (station.sounding != nullptr && station.sounding->fileId) {
        return integerCell(*station.sounding->fileId);
    }
    if (station.surface != nullptr && station.surface->fileId) {
        return integerCell(*station.surface->fileId);
    }
    const float id = stationValue(station, &SoundingStationView::id, &PositionIndexes::id);
    if (std::isnan(id)) {
        return nullCell();
    }
    // identifierText writes a whole id below 10^9 as its digits, -0 as "-0"
    const bool digits = std::floor(id) == id && std::fabs(id) < 1e9f && !(id == 0 && std::signbit(id));
    return digits ? integerCell(static_cast<std::int64_t>(id)) : identifierCell(id);
}

Cell elevationCell(const StationOfRow& station) {
    // Formats whose shape carries no elevation give null even when the block has a value there.
    if (traitsOf(station.reading->format).shape.carries_elevation == 0) {
        return nullCell();
    }
    return positionValue(stationValue(station, &SoundingStationView::elevation, &PositionIndexes::elevation));
}

// A derived value of an analysed sounding station, or none for any other.
const float* derivedOf(const StationOfRow& station) {
    // A non-null `flags` marks an analysed station; rowsOf and PendingRows set it only when
    // `derived` exists and a flag entry exists for that station.
    return station.sounding != nullptr && station.flags != nullptr ? station.sounding->derived : nullptr;
}

Cell derivedCell(const Column& column, const StationOfRow& station) {
    const float* derived = derivedOf(station);
    if (derived == nullptr) {
        return nullCell();
    }
    // Flags and derived values share the column's slot index.
    const Outcome flag = (*station.flags)[static_cast<std::size_t>(column.index)];
    const float value = derived[column.index];
    switch (column.kind) {
        case Column::Kind::Derived:
            // The value is null unless its outcome makes it meaningful; DerivedRaw below shows it
            // regardless.
            return !outcome_meaningful(flag) ? nullCell() : blockNumber(value);
        case Column::Kind::DerivedRaw:
            return blockNumber(value);
        default:
            // The DerivedFlag case: a computed outcome is null, and any other outcome gives its
            // flag's name.
            return flag == Outcome::computed ? nullCell() : wordCell(outcome_flag(flag));
    }
}

Cell parameterCell(const Column& column, const StationOfRow& station) {
    // Null when the table carries no parameters or the row is a surface report.
    if (station.parameters == nullptr) {
        return nullCell();
    }
    const auto index = static_cast<std::size_t>(column.index);
    if (column.kind == Column::Kind::Parameter) {
        const double value = station.parameters->values[index];
        // Non-finite values, which mark parameters that were not computed, become null.
        return std::isfinite(value) ? decimalCell(value) : nullCell();
    }
    const std::string_view flag = parameterFlag(station.parameters->outcomes[index]);
    return flag.empty() ? nullCell() : wordCell(flag);
}

Cell surfaceCell(const Column& column, const StationOfRow& station) {
    // Column numbers start at 1, hence index - 1; missing_value and NaN are null.
    return station.surface == nullptr ? nullCell() : positionValue(station.surface->values[column.index - 1]);
}

// A value of a level row's level: the missing height's mark and a NaN are
// none; the missing value -9999 stays, as the block holds it.
Cell levelValueCell(const Column& column, const StationOfRow& station) {
    // Levels are stored flat, `width` values per level. With width 6, level 2 and index 1, the
    // value read is levels[13].
    const std::size_t width = levelIndexes().valuesPerLevel;
    const float value = station.sounding->levels[station.level * width + static_cast<std::size_t>(column.index)];
    // Only the height column checks missing_height; -9999 in other level values stays a number.
    if (column.index == levelIndexes().height && value == missing_height()) {
        return nullCell();
    }
    return blockNumber(value);
}

}  // namespace

RowColumns columnsOf(FileFormat format) {
    const FormatShape& shape = traitsOf(format).shape;
    // Analysed formats get derived columns, and formats without soundings get surface columns;
    // raw, parameters and levels start false for the caller to set.
    return {shape.analysed != 0, shape.soundings == 0, false};
}

// Every group except raw, for a table mixing formats.
RowColumns everyColumn() { return {true, true, false}; }

std::vector<Column> rowColumns(RowColumns columns) {
    using Kind = Column::Kind;
    // The level layout replaces every other group and has no problems column.
    if (columns.levels) {
        std::vector<Column> row = {{"file", Kind::File},
                                   {"sounding", Kind::Sounding},
                                   {kStationIdKey, Kind::StationId},
                                   {"level", Kind::Level}};
        for (int field = 0; field < value_count(ValueGroup::level); ++field) {
            // A field the library does not name gets an empty key.
            row.push_back(
                {std::string(value_name(ValueGroup::level, field).value_or(ValueName{}).key), Kind::LevelValue, field});
        }
        return row;
    }
    std::vector<Column> row = {{"file", Kind::File},
                               {"format", Kind::Format},
                               {"time", Kind::Time},
                               {kStationIdKey, Kind::StationId},
                               {"sounding", Kind::Sounding},
                               {kLongitudeKey, Kind::Longitude},
                               {kLatitudeKey, Kind::Latitude},
                               {kElevationKey, Kind::Elevation},
                               {kLevelCountKey, Kind::LevelCount}};
    if (columns.derived) {
        // Each slot adds its value, then `_raw` when asked, then `_flag`, so one slot takes two or
        // three columns.
        for (int slot = 0; slot < derivedValueCount(); ++slot) {
            const std::string key(derivedValueName(slot).key);
            row.push_back({key, Kind::Derived, slot});
            if (columns.raw) {
                row.push_back({key + "_raw", Kind::DerivedRaw, slot});
            }
            row.push_back({key + "_flag", Kind::DerivedFlag, slot});
        }
    }
    if (columns.surface) {
        // The Surface column's index is its 1-based number; its name is looked up at number - 1.
        for (int number = firstSurfaceValue(); number <= lastSurfaceValue(); ++number) {
            const std::string key(value_name(ValueGroup::surface, number - 1).value_or(ValueName{}).key);
            row.push_back({key, Kind::Surface, number});
        }
    }
    if (columns.parameters) {
        // Each Parameter is followed by its ParameterFlag with the same index, the order
        // RowWriter::findParameters needs for its fast path.
        for (int index = 0; index < static_cast<int>(kParameterCount); ++index) {
            const std::string key = parameterKey(index);
            row.push_back({key, Kind::Parameter, index});
            row.push_back({key + "_flag", Kind::ParameterFlag, index});
        }
    }
    // Problems comes last in every station layout.
    row.push_back({"problems", Kind::Problems});
    return row;
}

bool isFileColumn(Column::Kind kind) {
    // These four columns hold the same text in every row of a file, so the writer formats them
    // once a file.
    return kind == Column::Kind::File || kind == Column::Kind::Format || kind == Column::Kind::Time ||
           kind == Column::Kind::Problems;
}

std::optional<std::string> fileColumnText(Column::Kind kind, const FileContents& reading, std::string_view problems) {
    switch (kind) {
        case Column::Kind::File:
            // The raw path; the writer quotes or escapes it.
            return reading.path;
        case Column::Kind::Format:
            return std::string(traitsOf(reading.format).optionName);
        case Column::Kind::Time:
            // isoTime gives nothing when the file has no time, and the writer then writes a null
            // cell.
            return isoTime(reading.view.time);
        default:
            // Covers Problems and also any other kind passed here, so callers pass only kinds that
            // isFileColumn accepts.
            return std::string(problems);
    }
}

Cell cellOf(const Column& column, const StationOfRow& station) {
    switch (column.kind) {
        case Column::Kind::StationId:
            return stationIdCell(station);
        case Column::Kind::Sounding:
            // When `sounding` is null, `surface` must be set.
            return integerCell(static_cast<std::int64_t>(station.sounding != nullptr ? station.sounding->position
                                                                                     : station.surface->position));
        case Column::Kind::Longitude:
            return positionValue(stationValue(station, &SoundingStationView::longitude, &PositionIndexes::longitude));
        case Column::Kind::Latitude:
            return positionValue(stationValue(station, &SoundingStationView::latitude, &PositionIndexes::latitude));
        case Column::Kind::Elevation:
            return elevationCell(station);
        case Column::Kind::LevelCount:
            // Surface reports have no level count.
            return station.sounding != nullptr ? integerCell(static_cast<std::int64_t>(station.sounding->levelCount))
                                               : nullCell();
        case Column::Kind::Derived:
        case Column::Kind::DerivedRaw:
        case Column::Kind::DerivedFlag:
            return derivedCell(column, station);
        case Column::Kind::Surface:
            return surfaceCell(column, station);
        case Column::Kind::Parameter:
        case Column::Kind::ParameterFlag:
            return parameterCell(column, station);
        case Column::Kind::Level:
            return integerCell(static_cast<std::int64_t>(station.level));
        case Column::Kind::LevelValue:
            return levelValueCell(column, station);
        default:
            // File columns and unlisted kinds become null here; the writer fills file columns from
            // fileColumnText instead.
            break;
    }
    return nullCell();
}

std::string problemsText(const FileContents& reading) {
    // Views into the reading, with the failure appended last. Problems {"a","b"} and failure "c"
    // give "a; b; c"; none at all give "".
    std::vector<std::string_view> parts(reading.problems.begin(), reading.problems.end());
    if (!reading.failure.empty()) {
        parts.push_back(reading.failure);
    }
    std::string text;
    for (const std::string_view part : parts) {
        if (!text.empty()) {
            text += kProblemSeparator;
        }
        text += part;
    }
    return text;
}

}  // namespace vivezeru5::cli
