// The C++ layer (vivezeru5/vivezeru5.hpp) over the companion's C API: station
// and level values checked by hand against the example files, the outcomes
// and errors against their documented texts, and every value of every
// example and real file against the C API's own calls.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cxx_test_support.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5 {
namespace {

namespace fs = std::filesystem;

// A block span of a temporary Reading would dangle: it does not compile
// (it does on an lvalue); stations and levels share their reading, so a
// temporary's are safe.
template <typename R>
concept GivesBlock = requires(R&& reading) {
    std::forward<R>(reading).block();
};
template <typename R>
concept GivesStations = requires(R&& reading) {
    std::forward<R>(reading).stations();
};
template <typename R>
concept HandsBlockOver = requires(R&& reading) {
    std::forward<R>(reading).take_block();
};
static_assert(GivesBlock<const Reading&> && GivesBlock<Reading&>);
static_assert(!GivesBlock<Reading> && !GivesBlock<const Reading>);
static_assert(GivesStations<const Reading&> && GivesStations<Reading>);
static_assert(HandsBlockOver<Reading> && !HandsBlockOver<Reading&>);
// block() is one type as C++17 and C++20 (a program may mix both); std::span converts from it.
static_assert(std::is_same_v<decltype(std::declval<const Reading&>().block()), Span<const float>>);
static_assert(std::is_convertible_v<Span<const float>, std::span<const float>>);
static_assert(std::ranges::contiguous_range<Span<const float>> && std::ranges::borrowed_range<Span<const float>>);
static_assert(!std::is_copy_constructible_v<Reading> && std::is_nothrow_move_constructible_v<Reading>);
static_assert(std::ranges::random_access_range<decltype(std::declval<const Reading&>().stations())>);
static_assert(std::ranges::sized_range<decltype(std::declval<const Station&>().levels())>);
// A folder is read file by file as its iterators step on: an input range
// whose iterators hold their file and outlive the range; a file may be moved out.
static_assert(std::ranges::input_range<decltype(read_directory(std::declval<const fs::path&>()))>);
static_assert(std::ranges::borrowed_range<decltype(read_directory(std::declval<const fs::path&>()))>);
// Given by value, sharing the step's reading: a reference bound to one lives as long as the reference.
static_assert(std::is_same_v<std::ranges::range_reference_t<decltype(read_directory(std::declval<const fs::path&>()))>,
                             FileReading>);

// A type-5 file with one station whose elevation, first height (9999) and
// first temperature are missing, and no 700 or 500 hPa level.
constexpr const char* kMissingValues =
    "diamond 5 missing\n26 12 08 12 1\n"
    "7 10.5 20.25 -9999 12\n"
    "1000 9999 -9999 5 180 4\n"
    " 850  149    18 15 220 10\n";

using test::example;

Reading readSource(const char* source) {
    if (std::strncmp(source, "diamond", 7) == 0) {
        return Reading::from_bytes(std::string_view(source));
    }
    return Reading::open(example(source));
}

// ---- Station and level values, read off the example files by hand --------

struct StationCase {
    const char* name;
    const char* source;  // an example file, or a file's text
    std::size_t station;
    float id, lon, lat;
    std::optional<float> elevation;
    std::size_t levels;
    Level first;
};

const StationCase kStations[] = {
    {"type5_first", "sounding_type5.txt", 0, 10001, 116.30f, 39.90f, 55, 15, {1000, 10, 28, 22, 180, 4}},
    {"type5_second", "sounding_type5.txt", 1, 10002, 87.60f, 43.80f, 920, 7, {1010, 5, -8, -12, 350, 5}},
    // The characteristic-level format writes latitude before longitude and no elevation.
    {"rozedu_first",
     "sounding_rozedu.txt",
     0,
     20101,
     123.40f,
     41.70f,
     std::nullopt,
     9,
     {1002.0f, 5.0f, 29.4f, 22.1f, 170.0f, 3.5f}},
    {"rozedu_second",
     "sounding_rozedu.txt",
     1,
     20102,
     126.60f,
     45.90f,
     std::nullopt,
     8,
     {1016.0f, 14.0f, -6.2f, -9.8f, 320.0f, 4.0f}},
    {"missing_values",
     kMissingValues,
     0,
     7,
     10.5f,
     20.25f,
     std::nullopt,
     2,
     {1000, std::nullopt, std::nullopt, 5, 180, 4}},
};

void PrintTo(const StationCase& c, std::ostream* out) { *out << c.name; }

class Stations : public ::testing::TestWithParam<StationCase> {};

TEST_P(Stations, GiveTheFilesValues) {
    const StationCase& c = GetParam();
    const Reading reading = readSource(c.source);
    const auto stations = reading.stations();
    ASSERT_GT(stations.size(), c.station);
    const Station station = stations[c.station];
    EXPECT_EQ(station.id(), c.id);
    EXPECT_EQ(station.lon(), c.lon);
    EXPECT_EQ(station.lat(), c.lat);
    EXPECT_EQ(station.elevation(), c.elevation);
    EXPECT_EQ(station.level_count(), c.levels);
    ASSERT_EQ(static_cast<std::size_t>(std::ranges::distance(station.levels())), c.levels);
    const Level first = station.levels().front();
    EXPECT_EQ(first.pressure, c.first.pressure);
    EXPECT_EQ(first.height, c.first.height);
    EXPECT_EQ(first.temperature, c.first.temperature);
    EXPECT_EQ(first.dew_point, c.first.dew_point);
    EXPECT_EQ(first.wind_direction, c.first.wind_direction);
    EXPECT_EQ(first.wind_speed, c.first.wind_speed);
}

INSTANTIATE_TEST_SUITE_P(Examples, Stations, ::testing::ValuesIn(kStations),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Derived values and their outcomes --------------------------------------

struct DerivedCase {
    const char* name;
    const char* source;
    std::size_t station;
    DerivedSlot slot;
    std::optional<float> value;      // empty: not checked
    std::optional<Outcome> outcome;  // empty: the format carries no derived values
    const char* flag;
    bool meaningful;
};

const DerivedCase kDerived[] = {
    // 10001: K = (18 - -9) + 15 - (8 - 2) = 36, TT = 18 + 15 - 2 * -9 = 51 from its 850, 700, 500 hPa levels.
    {"k_index", "sounding_type5.txt", 0, DerivedSlot::k_index, 36, Outcome::computed, "", true},
    {"total_totals", "sounding_type5.txt", 0, DerivedSlot::total_totals, 51, Outcome::computed, "", true},
    {"missing_level", kMissingValues, 0, DerivedSlot::k_index, std::nullopt, Outcome::missing_level, "missing_level",
     false},
    {"plain_type5_carries_none", "sounding_type5_decimal.txt", 0, DerivedSlot::cape, std::nullopt, std::nullopt, "",
     false},
    {"surface_carries_none", "surface_type1.txt", 0, DerivedSlot::cape, std::nullopt, std::nullopt, "", false},
};

void PrintTo(const DerivedCase& c, std::ostream* out) { *out << c.name; }

class DerivedValues : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(DerivedValues, CarryTheirOutcome) {
    const DerivedCase& c = GetParam();
    const Reading reading = readSource(c.source);
    const std::optional<Derived> derived = reading.stations()[c.station].derived(c.slot);
    ASSERT_EQ(derived.has_value(), c.outcome.has_value());
    if (!derived) {
        return;
    }
    if (c.value) {
        EXPECT_EQ(derived->value, *c.value);
    }
    EXPECT_EQ(derived->outcome, *c.outcome);
    EXPECT_EQ(derived->flag(), c.flag);
    EXPECT_EQ(derived->meaningful(), c.meaningful);
    EXPECT_EQ(derived->reason().empty(), c.meaningful);
}

INSTANTIATE_TEST_SUITE_P(Examples, DerivedValues, ::testing::ValuesIn(kDerived),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Every value of every file, as the C API gives it -----------------------

std::vector<fs::path> filesToCompare() {
    std::vector<fs::path> files;
    for (const char* name :
         {"sounding_type5.txt", "sounding_type5_decimal.txt", "sounding_rozedu.txt", "surface_type1.txt"}) {
        files.push_back(example(name));
    }
    const fs::path real(VIVEZERU5_REAL_DATA);
    for (const char* name : {"type5_int.txt", "type5_dec.txt", "rozedu.txt"}) {
        if (fs::exists(real / name)) {
            files.push_back(real / name);
        }
    }
    return files;
}

TEST(CxxLayer, AgreesWithTheCApiOnEveryValue) {
    for (const fs::path& path : filesToCompare()) {
        SCOPED_TRACE(path.string());
        const Reading reading = Reading::open(path);
        vivezeru5_reading* const c = vivezeru5_read(path.string().c_str(), 0, 0);
        std::size_t length = 0;
        const float* block = vivezeru5_reading_block(c, &length);
        ASSERT_EQ(reading.block().size(), length);
        EXPECT_EQ(std::memcmp(reading.block().data(), block, length * sizeof(float)), 0);
        std::size_t count = 0;
        vivezeru5_block_stations(block, length, vivezeru5_reading_format(c), nullptr, 0, &count);
        std::vector<vivezeru5_station_view> views(count);
        vivezeru5_block_stations(block, length, vivezeru5_reading_format(c), views.data(), count, &count);
        ASSERT_EQ(static_cast<std::size_t>(std::ranges::distance(reading.stations())), count);
        const bool analysed = vivezeru5_format_analysed(vivezeru5_reading_format(c)) == 1;
        std::size_t index = 0;
        for (const Station& station : reading.stations()) {
            const vivezeru5_station_view& view = views[index];
            EXPECT_EQ(station.values().data(), reading.block().data() + view.start);
            EXPECT_EQ(station.values().size(), view.end - view.start);
            std::size_t level = 0;
            for (const Level& values : station.levels()) {
                const float* at = block + view.levels + level * 6;
                EXPECT_EQ(values.pressure.value_or(VIVEZERU5_MISSING), at[0]);
                EXPECT_EQ(values.wind_speed.value_or(VIVEZERU5_MISSING), at[5]);
                ++level;
            }
            EXPECT_EQ(level, view.level_count);
            int outcomes[VIVEZERU5_DERIVED_COUNT] = {};
            ASSERT_EQ(vivezeru5_reading_outcomes(c, index, outcomes), analysed ? 1 : 0);
            for (int slot = 0; slot < VIVEZERU5_DERIVED_COUNT && analysed; ++slot) {
                const std::optional<Derived> derived = station.derived(static_cast<DerivedSlot>(slot));
                ASSERT_TRUE(derived.has_value());
                const float expected = block[view.derived + static_cast<std::size_t>(slot)];
                EXPECT_TRUE(std::memcmp(&derived->value, &expected, sizeof(float)) == 0) << "slot " << slot;
                EXPECT_EQ(static_cast<int>(derived->outcome), outcomes[slot]) << "slot " << slot;
            }
            ++index;
        }
        vivezeru5_reading_free(c);
    }
}

// ---- Errors ------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    bool from_path;
    const char* input;  // a path below a folder that does not exist, or bytes
    std::optional<Format> format;
    Status status;
    const char* message;  // what() holds it
};

const ErrorCase kErrors[] = {
    {"no_such_file", true, "no/such/folder/sounding.txt", std::nullopt, Status::cannot_open,
     "sounding.txt: cannot open the file: No such file or directory"},
    {"no_such_file_named_format", true, "no/such/folder/sounding.txt", Format::type5, Status::cannot_open,
     "cannot open the file"},
    {"not_a_station_file", false, "hello world\n", std::nullopt, Status::unrecognised, "format not recognised"},
    {"rejected_header", false, "hello world\n", Format::type5, Status::rejected, "rejected by the reader"},
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, AreSystemErrorsOfTheStatus) {
    const ErrorCase& c = GetParam();
    auto open = [&] {
        return c.from_path ? Reading::open(c.input, c.format)
                           : Reading::from_bytes(std::string_view(c.input), c.format);
    };
    try {
        open();
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), c.status);
        EXPECT_EQ(&error.code().category(), &status_category());
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    std::error_code code = make_error_code(Status::read);
    const Reading reading = c.from_path ? Reading::open(c.input, c.format, code)
                                        : Reading::from_bytes(std::string_view(c.input), c.format, code);
    EXPECT_EQ(code, c.status);
    EXPECT_FALSE(reading);
    EXPECT_TRUE(reading.block().empty());
    EXPECT_EQ(std::ranges::distance(reading.stations()), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, Errors, ::testing::ValuesIn(kErrors),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CxxLayer, StatusTextsAreTheDocumentedOnes) {
    const std::pair<int, const char*> texts[] = {
        {VIVEZERU5_READ, "read"},
        {VIVEZERU5_CANNOT_OPEN, "cannot open the file"},
        {VIVEZERU5_UNRECOGNISED, "format not recognised"},
        {VIVEZERU5_REJECTED, "rejected by the reader"},
        {VIVEZERU5_NO_MEMORY, "out of memory"},
        {VIVEZERU5_READ_FAILED, "reading the input failed"},
        {6, nullptr},
        {-1, nullptr},
    };
    for (const auto& [status, text] : texts) {
        const char* given = vivezeru5_status_text(status);
        EXPECT_EQ(given == nullptr, text == nullptr) << status;
        if (given != nullptr && text != nullptr) {
            EXPECT_STREQ(given, text);
            EXPECT_EQ(status_category().message(status), text);
        }
    }
    EXPECT_EQ(std::error_code(Status::read).message(), "read");
    EXPECT_EQ(std::string(status_category().name()), "vivezeru5");
}

// The markers a block holds for what is missing, as the library gives them by name.
TEST(CxxLayer, MissingMarkersAreTheBlocks) {
    EXPECT_EQ(library_missing_value(), -9999.0f);
    EXPECT_EQ(library_missing_value(), missing_value);
    EXPECT_EQ(missing_height(), 9999.0f);
}

// ---- Owning the block, progress, a folder ------------------------------------

TEST(CxxLayer, TakeBlockHandsTheReadersBlockOver) {
    Reading reading = Reading::open(example("sounding_type5.txt"));
    const std::vector<float> before(reading.block().begin(), reading.block().end());
    ASSERT_EQ(before.size(), static_cast<std::size_t>(before[0]) + 1);  // [0]: the terminator's index
    const TakenBlock taken = std::move(reading).take_block();
    ASSERT_EQ(taken.length, before.size());
    EXPECT_EQ(std::memcmp(taken.view().data(), before.data(), before.size() * sizeof(float)), 0);
    EXPECT_EQ(taken.view().back(), VIVEZERU5_MISSING);
    EXPECT_FALSE(reading);  // NOLINT(bugprone-use-after-move): empty by contract
}

TEST(CxxLayer, ProgressGoesToAnyInvocable) {
    int c_lines = 0;
    vivezeru5_reading_free(vivezeru5_read_with_progress(
        example("sounding_type5.txt").string().c_str(), 0,
        [](const char*, void* count) { ++*static_cast<int*>(count); }, &c_lines));
    ASSERT_GT(c_lines, 0);

    std::vector<std::string> lines;
    const Reading reading = Reading::open(example("sounding_type5.txt"), std::nullopt,
                                          [&lines](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(static_cast<int>(lines.size()), c_lines);
    EXPECT_EQ(lines.front().rfind("New Method ... ", 0), 0u) << lines.front();

    // What the function throws reaches the caller, after the library returned.
    const std::string text = [] {
        std::ifstream in(example("sounding_type5.txt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    int calls = 0;
    EXPECT_THROW(Reading::from_bytes(std::as_bytes(std::span(text.data(), text.size())), std::nullopt,
                                     [&calls](std::string_view) {
                                         ++calls;
                                         throw std::runtime_error("stop");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(calls, 1);
}

TEST(CxxLayer, ReadDirectoryReadsEachFileBelowTheFolderByPath) {
    const fs::path folder = fs::temp_directory_path() /
                            ("vivezeru5_cxx_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    fs::copy_file(example("sounding_type5.txt"), folder / "b.txt");
    fs::copy_file(example("sounding_rozedu.txt"), folder / "a.txt");
    fs::copy_file(example("surface_type1.txt"), folder / "sub" / "c.txt");
    std::ofstream(folder / "notes.md") << "not a station file\n";

    std::vector<std::string> seen;
    for (const FileReading& file : read_directory(folder)) {
        seen.push_back(file.path.filename().string() + ":" +
                       (file.error ? file.error.message()
                                   : std::string(format_name(*file.reading.format())) + "," +
                                         std::to_string(std::ranges::distance(file.reading.stations()))));
    }
    fs::remove_all(folder);
    // below subfolders too, by path: "notes.md" < "sub/c.txt"; the surface example holds 40101 to 40104
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt:rozedu,2", "b.txt:type5,3", "notes.md:format not recognised",
                                              "c.txt:surface,4"}));
}

}  // namespace
}  // namespace vivezeru5
