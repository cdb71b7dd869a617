// The cells of a station row, table by table: a derived value that means
// nothing holds no value (the --na text in CSV, null in JSON) while its raw
// column keeps the method's number; a value with a caveat keeps its number;
// a missing position value, the time and elevation of a format without them
// and the level count of a surface report hold no value either.
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reading/value_names.h"
#include "tables/station_rows.h"

namespace vivezeru5::cli {
namespace {

int slotOf(const std::string& key) {
    for (int slot = 0; slot < derivedValueCount(); ++slot) {
        if (derivedValueName(slot).key == key) {
            return slot;
        }
    }
    return -1;
}

// The cells of a CSV table of one row, by column.
std::map<std::string, std::string> csvCells(const std::string& table) {
    std::istringstream lines(table);
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    const auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');) {
            cells.push_back(cell);
        }
        if (!line.empty() && line.back() == ',') {
            cells.emplace_back();
        }
        return cells;
    };
    const std::vector<std::string> keys = split(header);
    const std::vector<std::string> values = split(row);
    std::map<std::string, std::string> cells;
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        cells[keys[i]] = values[i];
    }
    return cells;
}

struct DerivedCase {
    const char* key;
    float value;
    Outcome flag;
    const char* valueCell;  // CSV with --na NA
    const char* rawCell;
    const char* flagCell;
    const char* json;  // the value's member in JSON
};

class DerivedCells : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(DerivedCells, HoldAValueOnlyWhereItMeansSomething) {
    const DerivedCase& row = GetParam();
    const int slot = slotOf(row.key);
    ASSERT_GE(slot, 0) << row.key;
    std::vector<float> derived(static_cast<std::size_t>(derivedValueCount()), 1.0f);
    derived[static_cast<std::size_t>(slot)] = row.value;
    FileContents reading;
    reading.path = "f.txt";
    reading.format = FileFormat::type5;
    reading.view.time = {2026, 7, 14, 0};
    reading.view.soundings.push_back({0, 40001, 10, 50, 120, 0, nullptr, derived.data(), std::nullopt});
    StationFlags flags{};
    flags[static_cast<std::size_t>(slot)] = row.flag;
    reading.flags.push_back(flags);
    RowStyle style{tableWriterNamed("csv"), columnsOf(FileFormat::type5), "NA", false};
    style.columns.raw = true;
    const auto cells = csvCells(csvHeader(style) + finishedRows(reading, style));
    const std::string key = row.key;
    EXPECT_EQ(cells.at(key), row.valueCell);
    EXPECT_EQ(cells.at(key + "_raw"), row.rawCell);
    EXPECT_EQ(cells.at(key + "_flag"), row.flagCell);
    style.writer = tableWriterNamed("jsonl");
    EXPECT_NE(finishedRows(reading, style).find(row.json), std::string::npos) << finishedRows(reading, style);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DerivedCells,
    ::testing::Values(
        DerivedCase{"cape_jkg", 1234.5f, Outcome::computed, "1234.5", "1234.5", "NA", "\"cape_jkg\": 1234.5, "},
        DerivedCase{"k_index_c", 10021, Outcome::missing_level, "NA", "10021", "missing_level",
                    "\"k_index_c\": null, \"k_index_c_raw\": 10021, \"k_index_c_flag\": \"missing_level\""},
        DerivedCase{"el_pressure_hpa", 0, Outcome::not_reached, "NA", "0", "not_reached",
                    "\"el_pressure_hpa\": null, \"el_pressure_hpa_raw\": 0,"},
        DerivedCase{"cin_jkg", -7882.0293f, Outcome::no_lfc, "NA", "-7882.0293", "no_lfc",
                    "\"cin_jkg\": null, \"cin_jkg_raw\": -7882.0293,"},
        DerivedCase{"showalter_index_k", NAN, Outcome::not_a_number, "NA", "NA", "nan",
                    "\"showalter_index_k\": null, \"showalter_index_k_raw\": null,"},
        DerivedCase{"cape_jkg", 2064.349f, Outcome::el_not_found, "2064.349", "2064.349", "el_not_found",
                    "\"cape_jkg\": 2064.349, \"cape_jkg_raw\": 2064.349, \"cape_jkg_flag\": \"el_not_found\""},
        DerivedCase{"lfc_pressure_hpa", 900, Outcome::lfc_below_lcl, "900", "900", "lfc_below_lcl",
                    "\"lfc_pressure_hpa\": 900,"},
        DerivedCase{"sweat_index", INFINITY, Outcome::computed, "inf", "inf", "NA", "\"sweat_index\": null,"}));

struct PositionCase {
    const char* what;
    FileFormat format;
    const char* key;
    const char* cell;  // CSV with --na NA
};

class PositionCells : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionCells, HoldNoValueWhereTheFormatHasNone) {
    const PositionCase& row = GetParam();
    FileContents reading;
    reading.path = "f.txt";
    reading.format = row.format;
    reading.view.time = row.format == FileFormat::rozedu ? ObservationTime{-9999, -9999, -9999, -9999}
                                                         : ObservationTime{2026, 12, 8, 6};
    std::vector<float> values(static_cast<std::size_t>(value_count(ValueGroup::surface)), VIVEZERU5_MISSING);
    values[0] = 40101;
    values[1] = 116.47f;
    values[2] = VIVEZERU5_MISSING;
    values[3] = 31.3f;
    values[4] = 1;
    if (row.format == FileFormat::surface) {
        reading.view.surfaces.push_back({values.data(), 0, std::nullopt});
    } else {
        reading.view.soundings.push_back({0, 20101, 123.4f, VIVEZERU5_MISSING, 55, 9, nullptr, nullptr, 123456789});
    }
    RowStyle style{tableWriterNamed("csv"), everyColumn(), "NA", false};
    const auto cells = csvCells(csvHeader(style) + finishedRows(reading, style));
    EXPECT_EQ(cells.at(row.key), row.cell) << row.what;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PositionCells,
    ::testing::Values(PositionCase{"rozedu carries no date", FileFormat::rozedu, "time", "NA"},
                      PositionCase{"rozedu carries no elevation", FileFormat::rozedu, "elevation", "NA"},
                      PositionCase{"a latitude of -9999", FileFormat::rozedu, "lat", "NA"},
                      PositionCase{"the id as the file writes it", FileFormat::rozedu, "station_id", "123456789"},
                      PositionCase{"a sounding has no surface values", FileFormat::rozedu, "value_5", "NA"},
                      PositionCase{"a surface report has no level count", FileFormat::surface, "level_count", "NA"},
                      PositionCase{"nor derived values", FileFormat::surface, "cape_jkg", "NA"},
                      PositionCase{"nor flags", FileFormat::surface, "cape_jkg_flag", "NA"},
                      PositionCase{"a surface value", FileFormat::surface, "value_5", "1"},
                      PositionCase{"a surface value of -9999", FileFormat::surface, "value_6", "NA"},
                      PositionCase{"a surface report's time", FileFormat::surface, "time", "2026-12-08T06:00"},
                      PositionCase{"no problems: empty, not NA", FileFormat::surface, "problems", ""}));

}  // namespace
}  // namespace vivezeru5::cli
