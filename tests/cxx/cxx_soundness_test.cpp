// What a C++ user relies on beyond the values: iterators that hold their
// reading, failures that say why in the library's words, every input kind
// giving the same reading, the station-by-station news agreeing with the
// reading, the observation time as a calendar time, and every C function
// reachable through the header.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "cxx_test_support.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5 {
namespace {

namespace fs = std::filesystem;

using test::example;
using test::fileBytes;

// A scratch folder of the test's own, removed with it.
class ScratchFolder {
public:
    // Builds the folder's path from the system temp folder, the given name and the run's random
    // seed: "iterators" with seed 123 gives vivezeru5_cxx_iterators_123. The seed is the same for
    // every test of a run, so only the name keeps two tests' folders apart; each caller passes a
    // name of its own.
    explicit ScratchFolder(const char* name)
        : path_(fs::temp_directory_path() / (std::string("vivezeru5_cxx_") + name + "_" +
                                             std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
        // Clears whatever a crashed run with the same seed left behind, so folder tests that count
        // their files see only what they wrote.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // The temporary ofstream is closed, and its bytes flushed, at the end of this statement, so
    // the file is complete before the path is returned. Binary mode keeps line endings as given.
    fs::path write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return path_ / name;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Compares bit for bit rather than with ==, so NaN values, which never compare equal, match when
// their bits match, and 0.0 and -0.0 stay distinct. Spans of different sizes are unequal before
// any byte is looked at.
bool sameFloats(Span<const float> a, Span<const float> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The example files the tests loop over; example() resolves each name under the examples folder.
const char* const kExamples[] = {"sounding_type5.txt", "sounding_type5_decimal.txt", "sounding_rozedu.txt",
                                 "surface_type1.txt"};

// ---- Iterators hold the reading, not the range --------------------------------

// The loops of a user who writes the range call in both ends of the loop:
// each range is a temporary that dies before the iterator is used.
TEST(CxxIterators, OutliveTheirTemporaryRanges) {
    for (const char* name : kExamples) {
        SCOPED_TRACE(name);
        const Reading reading = Reading::open(example(name));
        std::size_t stations = 0;
        std::size_t levels = 0;
        // Both ends call stations() afresh, so begin and end come from two different temporary
        // ranges, each gone before the comparison; the loop works only if iterators carry the
        // reading themselves.
        for (auto it = reading.stations().begin(); it != reading.stations().end(); ++it) {
            // A station's index is its position in the range, counted from 0.
            EXPECT_EQ((*it).index(), stations);
            for (auto level = (*it).levels().begin(); level != (*it).levels().end(); ++level) {
                levels += (*level).pressure.has_value() ? 1 : 0;
            }
            ++stations;
        }
        EXPECT_EQ(stations, reading.stations().size());
        std::size_t expectedLevels = 0;
        for (const Station& station : reading.stations()) {
            for (const Level& level : station.levels()) {
                expectedLevels += level.pressure.has_value() ? 1 : 0;
            }
        }
        // The count taken through temporary ranges must equal the one taken through an ordinary
        // range-for.
        EXPECT_EQ(levels, expectedLevels);
    }
}

TEST(CxxIterators, SurviveTheReadingBeingMoved) {
    Reading reading = Reading::open(example("sounding_type5.txt"));
    // The iterator and the levels range are taken from `reading` before it is moved, so both must
    // hold the reading rather than point into the Reading object.
    const auto second = reading.stations().begin() + 1;
    const auto levels = (*second).levels();
    const Reading moved = std::move(reading);
    // 10002 is the second station's id in the type-5 example.
    EXPECT_EQ((*second).id(), 10002.0f);
    EXPECT_EQ(levels.front().pressure, 1010.0f);
    EXPECT_EQ(moved.stations()[1].id(), 10002.0f);
}

TEST(CxxIterators, OfAFolderOutliveTheirTemporaryRange) {
    const ScratchFolder folder("iterators");
    folder.write("a.txt", fileBytes(example("sounding_rozedu.txt")));
    folder.write("b.txt", fileBytes(example("sounding_type5.txt")));
    std::vector<std::string> seen;
    // As with stations, begin and end come from two separate read_directory calls.
    for (auto it = read_directory(folder.path()).begin(); it != read_directory(folder.path()).end(); ++it) {
        const FileReading& file = *it;
        seen.push_back(file.path.filename().string() + ":" + std::to_string(file.reading.stations().size()));
    }
    // The expected list puts a.txt before b.txt, with the stations each file declares: two in the
    // rozedu example, three in the type-5 one.
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt:2", "b.txt:3"}));
}

// The ids of the type-5 example's stations, read off the file.
const std::vector<float> kType5Ids = {10001.0f, 10002.0f, 10003.0f};

// A station range's elements are the reading's own Stations: every way of
// binding them compiles and gives the stations, copies share the reading,
// and a range costs a share and a count, a Station a few pointers.
static_assert(std::is_same_v<decltype(*std::declval<const Reading&>().stations().begin()), const Station&>);
// A station range is at most three pointers wide.
static_assert(sizeof(decltype(std::declval<const Reading&>().stations())) <= 3 * sizeof(void*));
// A Station is at most nine pointers wide.
static_assert(sizeof(Station) <= 9 * sizeof(void*));

TEST(CxxIterators, StationsBindEveryWay) {
    const Reading reading = Reading::open(example("sounding_type5.txt"));
    std::vector<float> byValue, byConstReference, byForwarding, byReference, byArrow;
    // By value copies each Station; later tests show a copy shares its reading, so the copy stays
    // readable.
    for (auto station : reading.stations()) {
        byValue.push_back(station.id());
    }
    for (const auto& station : reading.stations()) {
        byConstReference.push_back(station.id());
    }
    for (auto&& station : reading.stations()) {
        byForwarding.push_back(station.id());
    }
    // The element is const Station&, so auto& deduces a const reference and this form compiles.
    for (auto& station : reading.stations()) {
        byReference.push_back(station.id());
    }
    for (auto it = reading.stations().begin(); it != reading.stations().end(); ++it) {
        byArrow.push_back(it->id());
    }
    EXPECT_EQ(byValue, kType5Ids);
    EXPECT_EQ(byConstReference, kType5Ids);
    EXPECT_EQ(byForwarding, kType5Ids);
    EXPECT_EQ(byReference, kType5Ids);
    EXPECT_EQ(byArrow, kType5Ids);
    // Made once: every range of the reading refers to the same Stations.
    EXPECT_EQ(&reading.stations()[1], &*(reading.stations().begin() + 1));
}

// Threads asking a const Reading for its stations at once get the same Stations, made once.
TEST(CxxIterators, StationsMadeOnceForEveryThread) {
    const Reading reading = Reading::open(example("sounding_type5.txt"));
    // Sized before any thread starts so the inner vectors never move; each thread writes only its
    // own vector, so the threads share nothing but the reading.
    std::vector<std::vector<const Station*>> seen(4);
    std::vector<std::thread> threads;
    for (auto& addresses : seen) {
        threads.emplace_back([&reading, &addresses] {
            for (const Station& station : reading.stations()) {
                addresses.push_back(&station);
            }
        });
    }
    for (std::thread& thread : threads) {
        // Joined before `seen` is read, so every thread's pushes are complete.
        thread.join();
    }
    // The type-5 example holds three stations.
    ASSERT_EQ(seen[0].size(), 3u);
    for (const auto& addresses : seen) {
        // Every thread saw the same three addresses, in the same order.
        EXPECT_EQ(addresses, seen[0]);
    }
}

TEST(CxxIterators, StationsOfATemporaryReadingKeptByCopy) {
    std::vector<Station> kept;
    // Only the range returned by stations() lives through the loop; the Reading temporary ends
    // with the range expression, so the range must keep the reading alive itself.
    for (auto& station : Reading::open(example("sounding_type5.txt")).stations()) {
        kept.push_back(station);  // the Reading is gone after the loop; the copies hold it
    }
    // Built from a copy so the next line is a copy assignment, not a construction.
    std::vector<Station> assigned(1, kept[0]);
    // The Reading temporary dies at the end of this statement; the assigned Station must keep it.
    assigned[0] = Reading::open(example("sounding_rozedu.txt")).stations().back();  // copy-assigned: shares too
    std::vector<float> ids;
    for (const Station& station : kept) {
        ids.push_back(station.id());
    }
    EXPECT_EQ(ids, kType5Ids);
    EXPECT_EQ(kept[2].levels().back().pressure, 300.0f);  // levels of a copy hold the reading too
    // 20102 is the rozedu example's last station id.
    EXPECT_EQ(assigned[0].id(), 20102.0f);
    // A range kept alone holds its reading, and a reference into it lives with the range.
    const auto range = Reading::open(example("sounding_type5.txt")).stations();
    const Station& second = range[1];
    // 87.60 is the second station's longitude in the type-5 example.
    EXPECT_EQ(second.lon(), 87.60f);
}

TEST(CxxIterators, AFoldersElementBoundToAReferenceLivesWithIt) {
    const ScratchFolder folder("bound");
    folder.write("a.txt", fileBytes(example("sounding_type5.txt")));
    // The reference is valid past this line only if dereferencing yields the FileReading as a
    // value, whose life the reference extends.
    const auto& file = *read_directory(folder.path()).begin();  // range and iterator gone after this line
    EXPECT_EQ(file.path.filename(), "a.txt");
    // A FileReading's reading converts to true when it holds a reading.
    ASSERT_TRUE(file.reading);
    EXPECT_EQ(file.reading.stations()[2].id(), 10003.0f);
    auto&& forwarded = *read_directory(folder.path()).begin();
    // Moves out of the element that `forwarded` extends, leaving that element's reading empty.
    FileReading moved = std::move(forwarded);
    EXPECT_EQ(moved.reading.stations().size(), 3u);
    EXPECT_FALSE(forwarded.reading);  // moved out: holds none
    std::vector<std::size_t> counts;
    // Each loop reads the folder anew; with one file, both loops together give two counts of
    // three.
    for (auto each : read_directory(folder.path())) {  // by value: nothing copied, the step's reading shared
        counts.push_back(each.reading.stations().size());
    }
    for (const auto& each : read_directory(folder.path())) {
        counts.push_back(each.reading.stations().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 3}));
    // The arrow works on a temporary iterator of a temporary range.
    EXPECT_EQ(read_directory(folder.path()).begin()->reading.stations().size(), 3u);
}

TEST(CxxIterators, OfAFolderHoldTheirFileAfterAnotherMovesOn) {
    const ScratchFolder folder("iterators_step");
    folder.write("a.txt", fileBytes(example("sounding_rozedu.txt")));
    folder.write("b.txt", fileBytes(example("sounding_type5.txt")));
    auto it = read_directory(folder.path()).begin();
    // Postfix increment returns a copy at a.txt while `it` moves on and reads b.txt.
    const auto first = it++;  // the copy keeps a.txt's reading while `it` reads b.txt
    const FileReading& a = *first;
    const FileReading& b = *it;
    auto again = first;
    // Stepping a copy reads b.txt again into the copy; `first` and `a` are untouched.
    ++again;  // steps on and reads b.txt afresh; `first`'s reading stays
    EXPECT_EQ(a.path.filename(), "a.txt");
    EXPECT_EQ(a.reading.stations().size(), 2u);
    EXPECT_EQ(b.reading.stations().size(), 3u);
    EXPECT_EQ((*again).reading.stations().back().id(), b.reading.stations().back().id());
    // Dereferencing `first` again gives the same reading object, shown by equal get() pointers.
    EXPECT_EQ((*first).reading.get(), a.reading.get());  // looked at again, not read again: the same reading
}

// ---- Failures say why ---------------------------------------------------------

struct ReasonCase {
    // Names the gtest case and the scratch folder, so each case needs its own, made of letters,
    // digits and underscores.
    const char* name;
    const char* bytes;  // the file's bytes; null: `path` names no file of the folder
    // Given outright because several byte strings hold NULs that strlen would stop at.
    std::size_t size;
    const char* path;  // below the scratch folder: "" is the folder itself
    // std::nullopt leaves the format for the library to recognise; a value names it.
    std::optional<Format> format;
    Status status;
    const char* reason;  // the library's sentence: in what() and in reason()
    // The errno value open_error() must report; 0 when the file opened and the failure came from
    // its content.
    int open_error;
};

// The expected reason reads -5 from the second line as the declared station count.
constexpr char kNegativeCount[] = "diamond 5 negative\n26 12 08 12 -5\n";
// sizeof minus one drops only the terminating NUL, keeping the embedded ones.
constexpr char kGzip[] = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03";
constexpr char kBzip2[] = "BZh91AY&SY";
// The byte-order mark is a literal of its own because hex escapes are greedy: "\xfed" would read
// as one escape. "5\0" stands apart for the same reason, since "\05" would be a single octal
// escape.
constexpr char kUtf16[] =
    "\xff\xfe"
    "d\0i\0a\0m\0o\0n\0d\0 \0"
    "5\0";

// Per row: name, bytes, size, path, format, status, reason, errno. Rows with null bytes point at a
// path that does not exist or at the folder itself.
const ReasonCase kReasons[] = {
    {"negative_count", kNegativeCount, sizeof kNegativeCount - 1, "negative.txt", std::nullopt, Status::rejected,
     "declares -5 stations: a negative count", 0},
    {"negative_count_named", kNegativeCount, sizeof kNegativeCount - 1, "negative.txt", Format::type5, Status::rejected,
     "declares -5 stations: a negative count", 0},
    {"gzip", kGzip, sizeof kGzip - 1, "sounding.txt.gz", std::nullopt, Status::unrecognised,
     "compressed with gzip: decompress it first", 0},
    {"bzip2", kBzip2, sizeof kBzip2 - 1, "sounding.txt.bz2", std::nullopt, Status::unrecognised,
     "compressed with an unsupported method (bzip2): decompress it first", 0},
    {"utf16", kUtf16, sizeof kUtf16 - 1, "utf16.txt", std::nullopt, Status::unrecognised,
     "UTF-16 text: save it as UTF-8", 0},
    {"no_such_file", nullptr, 0, "no/such/file.txt", std::nullopt, Status::cannot_open, "No such file or directory",
     ENOENT},
    {"a_folder", nullptr, 0, "", std::nullopt, Status::cannot_open, "Is a directory", EISDIR},
    {"a_folder_named_format", nullptr, 0, "", Format::type5, Status::cannot_open, "Is a directory", EISDIR},
};

// Lets gtest print a case by its name instead of dumping its raw fields.
void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

class Reasons : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(Reasons, AreCarriedByTheExceptionAndTheErrorCode) {
    const ReasonCase& c = GetParam();
    const ScratchFolder folder(c.name);
    // Null bytes means nothing is written: "no/such/file.txt" does not exist, and "" appends
    // nothing, naming the folder, which fails with EISDIR.
    const fs::path path =
        c.bytes != nullptr ? folder.write(c.path, std::string(c.bytes, c.size)) : folder.path() / c.path;
    try {
        Reading::open(path, c.format);
        // Reached only if open returned; an exception of another type would fail the test as
        // uncaught.
        ADD_FAILURE() << "no exception";
    } catch (const Error& error) {
        EXPECT_EQ(error.code(), c.status);
        EXPECT_EQ(error.open_error(), c.open_error);
        const std::string what = error.what();
        EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        // what() carries both the reason and the category's message for the status.
        EXPECT_NE(what.find(status_category().message(static_cast<int>(c.status))), std::string::npos) << what;
        EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.reason();
    }
    std::error_code code;
    // The error_code overload does not throw: it sets `code` and returns a Reading that holds none
    // but keeps status, errno and reason.
    const Reading reading = Reading::open(path, c.format, code);
    EXPECT_EQ(code, c.status);
    EXPECT_FALSE(reading);
    EXPECT_EQ(reading.status(), c.status);
    EXPECT_EQ(reading.open_error(), c.open_error);
    EXPECT_NE(reading.reason().find(c.reason), std::string::npos) << reading.reason();
    // The open failures have no bytes to hand over in memory or as a stream.
    if (c.bytes == nullptr) {
        return;
    }
    // The same bytes in memory and as a stream say the same.
    const std::string bytes(c.bytes, c.size);
    // `code` is reused; each call must set it again, so a stale value cannot pass the check.
    const Reading fromBytes = Reading::from_bytes(bytes, c.format, code);
    EXPECT_EQ(code, c.status);
    EXPECT_EQ(fromBytes.reason(), reading.reason());
    std::istringstream stream(bytes);
    const Reading fromStream = Reading::from_stream(stream, c.format, code);
    EXPECT_EQ(code, c.status);
    EXPECT_EQ(fromStream.reason(), reading.reason());
}

// With a progress function, the error-code overloads say the same.
TEST_P(Reasons, AreCarriedWithProgressToo) {
    const ReasonCase& c = GetParam();
    const ScratchFolder folder(c.name);
    const fs::path path =
        c.bytes != nullptr ? folder.write(c.path, std::string(c.bytes, c.size)) : folder.path() / c.path;
    int lines = 0;
    // Counts calls to the progress function.
    const auto count = [&lines](std::string_view) { ++lines; };
    std::error_code code;
    // Same checks as above, through the overloads that take a progress function.
    const Reading reading = Reading::open(path, c.format, count, code);
    EXPECT_EQ(code, c.status);
    EXPECT_NE(reading.reason().find(c.reason), std::string::npos) << reading.reason();
    if (c.bytes != nullptr) {
        const Reading fromBytes = Reading::from_bytes(std::string(c.bytes, c.size), c.format, count, code);
        EXPECT_EQ(code, c.status);
        EXPECT_EQ(fromBytes.reason(), reading.reason());
        std::istringstream stream(std::string(c.bytes, c.size));
        const Reading fromStream = Reading::from_stream(stream, c.format, count, code);
        EXPECT_EQ(code, c.status);
        EXPECT_EQ(fromStream.reason(), reading.reason());
    }
    // Every case fails before any line reaches the function.
    EXPECT_EQ(lines, 0);  // no station, no analysis
}

// Each instantiation is named after the case's name field.
INSTANTIATE_TEST_SUITE_P(Inputs, Reasons, ::testing::ValuesIn(kReasons),
                         [](const auto& test) { return std::string(test.param.name); });

// A Reading that holds none says so, whichever way it came to hold none.
TEST(CxxReading, EmptySaysSo) {
    Reading moved = Reading::open(example("sounding_type5.txt"));
    const Reading keeper = std::move(moved);
    Reading taken = Reading::open(example("sounding_type5.txt"));
    // take_block on an rvalue leaves `taken` holding none.
    const TakenBlock block = std::move(taken).take_block();
    const Reading none;
    // Three routes to an empty Reading: default-constructed, moved from, and its block taken.
    const Reading* const empty[] = {&none, &moved, &taken};  // NOLINT(bugprone-use-after-move)
    for (const Reading* reading : empty) {
        EXPECT_FALSE(*reading);
        EXPECT_EQ(reading->status(), Status::no_reading);
        EXPECT_EQ(std::error_code(reading->status()).message(), "no reading");
        EXPECT_NE(reading->reason().find("holds none"), std::string::npos) << reading->reason();
        EXPECT_TRUE(reading->stations().empty());
        EXPECT_TRUE(reading->block().empty());
        // Every call is safe and says nothing was read: no end, no report, no format.
        EXPECT_EQ(reading->end(), End::no_reading);
        EXPECT_EQ(reading->unread().line, 0);
        EXPECT_TRUE(reading->unread().word.empty());
        // -1 for the declared count sets "never declared" apart from 0 stations read.
        EXPECT_EQ(reading->stations_declared(), -1);
        EXPECT_EQ(reading->stations_read(), 0);
        EXPECT_EQ(reading->station_report_count(), 0u);
        // Index 0 is past the end of an empty reading, yet asking is allowed and gives a declared
        // count of 0.
        EXPECT_EQ(reading->station_values(0).declared, 0);
        EXPECT_EQ(reading->station_id(0), std::nullopt);
        EXPECT_TRUE(reading->station_table(0, 5).ids.empty());
        EXPECT_TRUE(reading->problems().empty());
        EXPECT_EQ(reading->outcomes(0), std::nullopt);
        EXPECT_EQ(reading->get(), nullptr);
        EXPECT_EQ(reading->year_as_written(), std::nullopt);
        EXPECT_FALSE(reading->time().has_value());
        EXPECT_EQ(reading->format(), std::nullopt);
        EXPECT_EQ(reading->foreign(), Foreign::not_foreign);
        EXPECT_EQ(reading->open_error(), 0);
        EXPECT_EQ(recognised_format(*reading), std::nullopt);
    }
    // The moved-to Reading holds the complete reading.
    EXPECT_EQ(keeper.end(), End::complete);
    // Moved from again, and its block taken: nothing, safely.
    Reading again = std::move(moved);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(again.end(), End::no_reading);
    const TakenBlock none_taken = std::move(again).take_block();
    // An empty reading's taken block is a null pointer with length 0.
    EXPECT_EQ(none_taken.floats, nullptr);
    EXPECT_EQ(none_taken.length, 0u);
    EXPECT_TRUE(keeper);
    // A Reading that holds a reading has an empty reason.
    EXPECT_EQ(keeper.reason(), "");
}

// ---- Every input gives the same reading -------------------------------------------

template <typename Bytes>
Bytes bytesOf(const std::string& text) {
    // Creates text.size() value-initialised elements, then copies the bytes in; this holds for
    // char, unsigned char and std::byte, each one byte wide.
    Bytes bytes(text.size(), {});
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

TEST(CxxInputs, EveryContainerAndStreamGivesTheFilesBlock) {
    for (const char* name : kExamples) {
        SCOPED_TRACE(name);
        const Reading file = Reading::open(example(name));
        const std::string text = fileBytes(example(name));
        const auto unsignedBytes = bytesOf<std::vector<unsigned char>>(text);
        const auto stdBytes = bytesOf<std::vector<std::byte>>(text);
        // A fixed buffer larger than the file, to show a view into a bigger array works too.
        std::array<char, 8192> fixed{};
        // Strictly less, so the copy below never runs past the array.
        ASSERT_LT(text.size(), fixed.size());
        std::memcpy(fixed.data(), text.data(), text.size());
        // The view stops at the text's length, so the trailing zero bytes are not read.
        const std::string_view fixedView(fixed.data(), text.size());

        std::vector<Reading> readings;
        readings.push_back(Reading::from_bytes(text));
        readings.push_back(Reading::from_bytes(std::string_view(text)));
        readings.push_back(Reading::from_bytes(bytesOf<std::vector<char>>(text)));
        readings.push_back(Reading::from_bytes(unsignedBytes));
        readings.push_back(Reading::from_bytes(stdBytes));
        readings.push_back(Reading::from_bytes(std::span<const std::byte>(stdBytes)));
        readings.push_back(Reading::from_bytes(fixedView));
        readings.push_back(Reading::from_bytes(text.data(), text.size()));
        std::istringstream memoryStream(text);
        readings.push_back(Reading::from_stream(memoryStream));
        std::ifstream fileStream(example(name), std::ios::binary);
        readings.push_back(Reading::from_stream(fileStream));
        // Binary mode so the C stream gives the same bytes as the file.
        std::FILE* cFile = std::fopen(example(name).string().c_str(), "rb");
        ASSERT_NE(cFile, nullptr);
        readings.push_back(Reading::from_stream(cFile));
        // Closed after from_stream returns; the Reading is compared afterwards, so it must not
        // need the FILE any more.
        std::fclose(cFile);
        for (std::size_t k = 0; k < readings.size(); ++k) {
            // Every input must give a block identical bit for bit to the one read from the path.
            EXPECT_TRUE(sameFloats(readings[k].block(), file.block())) << "input " << k;
            EXPECT_EQ(readings[k].format(), file.format()) << "input " << k;
        }
    }
}

TEST(CxxInputs, RecognitionAgreesWhateverTheInput) {
    const std::pair<const char*, Format> formats[] = {{"sounding_type5.txt", Format::type5},
                                                      {"sounding_type5_decimal.txt", Format::type5_plain},
                                                      {"sounding_rozedu.txt", Format::rozedu},
                                                      {"surface_type1.txt", Format::surface}};
    for (const auto& [name, format] : formats) {
        const std::string text = fileBytes(example(name));
        std::istringstream stream(text);
        // Recognition from a path, from bytes and from a stream must give the same format.
        EXPECT_EQ(recognise(example(name)), format) << name;
        EXPECT_EQ(recognise_bytes(text), format) << name;
        EXPECT_EQ(recognise_stream(stream), format) << name;
    }
    // Text in no known format is not recognised and does not throw.
    EXPECT_EQ(recognise_bytes("hello world\n"), std::nullopt);
    std::error_code code;
    // The error_code overload reports a missing file by returning nothing and setting `code`.
    EXPECT_EQ(recognise(fs::path("no/such/file.txt"), code), std::nullopt);
    EXPECT_EQ(code, Status::cannot_open);
    // The overload without error_code throws for the same file.
    EXPECT_THROW(recognise(fs::path("no/such/file.txt")), Error);
}

// ---- Station by station ------------------------------------------------------------

// What the news tells of each station is what the reading gives of it after.
TEST(CxxStationNews, AgreeWithTheReading) {
    for (const char* name : kExamples) {
        SCOPED_TRACE(name);
        // A snapshot of what the news told of one station, kept for comparison with the finished
        // reading.
        struct Told {
            std::size_t index;
            std::vector<float> values;
            std::vector<std::optional<Derived>> derived;
            std::optional<Derived> parcel;
            std::optional<ObservationTime> time;
            std::optional<std::int64_t> size;
        };
        std::vector<Told> told;
        const Reading reading = Reading::station_by_station(example(name), [&told](const StationNews& news) {
            // Copied so the Station can be read after the news is gone.
            const Station station = news.station();
            Told one{news.index(), {station.values().begin(), station.values().end()},
                     {},           station.parcel_index(ParcelIndex::lifted_index),
                     news.time(),  news.input_size()};
            // Asks every derived slot by casting its number to the enum.
            for (int slot = 0; slot < VIVEZERU5_DERIVED_COUNT; ++slot) {
                one.derived.push_back(station.derived(static_cast<DerivedSlot>(slot)));
            }
            told.push_back(one);
        });
        // One piece of news per station read.
        ASSERT_EQ(told.size(), reading.stations().size());
        for (const Station& station : reading.stations()) {
            // Indexing by station.index() is within bounds because indices run from 0 and the
            // sizes were just checked equal.
            const Told& one = told[station.index()];
            EXPECT_EQ(one.index, station.index());
            EXPECT_TRUE(sameFloats({one.values.data(), one.values.size()}, station.values()));
            for (int slot = 0; slot < VIVEZERU5_DERIVED_COUNT; ++slot) {
                const std::optional<Derived> derived = station.derived(static_cast<DerivedSlot>(slot));
                ASSERT_EQ(one.derived[static_cast<std::size_t>(slot)].has_value(), derived.has_value());
                if (derived) {
                    EXPECT_EQ(one.derived[static_cast<std::size_t>(slot)]->outcome, derived->outcome);
                }
            }
            const std::optional<Derived> parcel = station.parcel_index(ParcelIndex::lifted_index);
            ASSERT_EQ(one.parcel.has_value(), parcel.has_value());
            if (parcel) {
                // Compared bit for bit so a NaN value matches itself.
                EXPECT_EQ(std::memcmp(&one.parcel->value, &parcel->value, sizeof(float)), 0);
                EXPECT_EQ(one.parcel->outcome, parcel->outcome);
            }
            EXPECT_EQ(one.time.has_value(), reading.time().has_value());
            if (one.time && reading.time()) {
                EXPECT_EQ(one.time->year, reading.time()->year);
                EXPECT_EQ(one.time->hour, reading.time()->hour);
            }
            // input_size() is the input's size in bytes: here the example file's size.
            EXPECT_EQ(one.size, static_cast<std::int64_t>(fs::file_size(example(name))));
        }
        // Kept nowhere: no block, the same report.
        std::size_t count = 0;
        const Reading unkept = Reading::station_by_station(
            example(name), [&count](const StationNews&) { ++count; }, ReadOptions{std::nullopt, false});
        EXPECT_EQ(count, told.size());
        EXPECT_TRUE(unkept.block().empty());
        // Keeping no block does not change how many stations are read.
        EXPECT_EQ(unkept.stations_read(), reading.stations_read());
    }
}

TEST(CxxStationNews, WhatTheFunctionThrowsReachesTheCaller) {
    std::istringstream stream(fileBytes(example("sounding_type5.txt")));
    int calls = 0;
    EXPECT_THROW(Reading::station_by_station(stream,
                                             [&calls](const StationNews&) {
                                                 ++calls;
                                                 // Thrown on the first station.
                                                 throw std::runtime_error("enough");
                                             }),
                 std::runtime_error);
    // The reading stops at the throw: the function is never called a second time.
    EXPECT_EQ(calls, 1);
}

// ---- The observation time, surface values by name -----------------------------------

struct TimeCase {
    const char* name;
    const char* text;
    // Empty for a reading that carries no observation time.
    std::optional<std::array<int, 4>> time;  // year, month, day, hour as a calendar gives them
};

// Each row gives either inline text or, when text is null, the rozedu example, which carries no
// time.
const TimeCase kTimes[] = {
    // The type-5 block holds 2099 for "99": the calendar year is 1999.
    {"type5_1999", "diamond 5 late\n99 7 15 12 1\n7 10.5 20.25 100 2\n1000 10 20 15 180 4\n850 150 18 15 220 10\n",
     std::array<int, 4>{1999, 7, 15, 12}},
    {"type5_2026", "diamond 5 now\n26 12 08 12 1\n7 10.5 20.25 100 1\n1000 10 20 15 180 4\n",
     std::array<int, 4>{2026, 12, 8, 12}},
    {"surface_1999",
     "diamond 1 late 99 07 15 06 1\n40101 116.47 39.80 31.3 1 2 340 4 1031.2 1.5 2 1 0.0 0 0 0 -17.3 20.0 0 -6.8 0 0 0 "
     "0\n",
     std::array<int, 4>{1999, 7, 15, 6}},
    {"rozedu_has_none", nullptr, std::nullopt},
};

// Lets gtest print a case by its name.
void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.name; }

class ObservationTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ObservationTimes, AreCalendarTimes) {
    const TimeCase& c = GetParam();
    // Inline text is read from memory; a null text means the rozedu example is read from its file.
    const Reading reading = c.text != nullptr ? Reading::from_bytes(std::string_view(c.text))
                                              : Reading::open(example("sounding_rozedu.txt"));
    const std::optional<ObservationTime> time = reading.time();
    // ASSERT, so the dereference below happens only when both sides agree a time is present.
    ASSERT_EQ(time.has_value(), c.time.has_value());
    if (time) {
        EXPECT_EQ((std::array<int, 4>{time->year, time->month, time->day, time->hour}), *c.time);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ObservationTimes, ::testing::ValuesIn(kTimes),
                         [](const auto& test) { return std::string(test.param.name); });

// A report index, a value's key and the value expected for it, empty where none is given.
struct SurfaceValueCase {
    std::size_t report;
    const char* key;
    std::optional<float> value;
};

// Read off examples/surface_type1.txt: 40101 gives 24 numbers (values 25 and
// 26 missing), 40102 all 26.
const SurfaceValueCase kSurfaceValues[] = {
    {0, "station_id", 40101.0f}, {0, "lat", 39.80f},      {0, "elevation", 31.3f},
    {0, "value_9", 1031.2f},     {0, "value_17", -17.3f}, {0, "value_25", std::nullopt},
    {1, "value_25", -2.4f},      {1, "value_26", -1.3f},  {1, "no_such_key", std::nullopt},
};

TEST(CxxSurface, ValuesByName) {
    const Reading reading = Reading::open(example("surface_type1.txt"));
    for (const SurfaceValueCase& c : kSurfaceValues) {
        // Exact float comparison holds because the file's decimals and the literals convert to the
        // same nearest float; missing values and unknown keys both give std::nullopt.
        EXPECT_EQ(reading.stations()[c.report].value(c.key), c.value) << c.report << " " << c.key;
    }
    // A sounding station has no surface values.
    const Reading sounding = Reading::open(example("sounding_type5.txt"));
    // Asking a sounding station for a surface key gives nothing rather than failing.
    EXPECT_EQ(sounding.stations()[0].value("lat"), std::nullopt);
}

// ---- Every C function reachable ------------------------------------------------------

std::set<std::string> namesIn(const std::string& text, const std::regex& pattern) {
    std::set<std::string> names;
    // A default-constructed sregex_iterator is the end; capture group 1 of each match is kept, and
    // the set drops repeats.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1].str());
    }
    return names;
}

TEST(CxxLayer, ReachesEveryFunctionOfTheCApi) {
    // The source folder comes from a build definition, so the test reads the headers it was built
    // with.
    const fs::path headers = fs::path(VIVEZERU5_SOURCE_DIR) / "vivezeru5";
    const std::set<std::string> declared = namesIn(fileBytes(headers / "vivezeru5_reading.h"),
                                                   std::regex(R"(VIVEZERU5_READING_API[^;(]*\b(vivezeru5_\w+)\s*\()"));
    const std::set<std::string> called =
        namesIn(fileBytes(headers / "vivezeru5.hpp"), std::regex(R"(\b(vivezeru5_\w+)\s*\()"));
    // Keeps the loop below from passing vacuously if the pattern stops matching the declarations.
    ASSERT_GT(declared.size(), 50u);
    for (const std::string& name : declared) {
        EXPECT_TRUE(called.count(name) == 1) << name << " is not reached through vivezeru5.hpp";
    }
}

// The table of every station gives, row by row, what the calls a station give.
TEST(CxxLayer, StationTableAgreesWithTheCallsAStation) {
    const Reading reading = Reading::open(example("sounding_type5.txt"));
    const std::size_t stations = reading.station_report_count();
    ASSERT_GT(stations, 1u);
    // Starts at station 1 and asks for five more than exist; the table is cut at the end, so 3
    // stations give rows for stations 1 and 2.
    const Reading::StationTable table = reading.station_table(1, stations + 5);
    ASSERT_EQ(table.ids.size(), stations - 1);
    for (std::size_t row = 0; row < table.ids.size(); ++row) {
        // Row r holds station r + 1, since the table started at 1.
        EXPECT_EQ(table.ids[row], reading.station_values(row + 1).id);
        const auto outcomes = reading.outcomes(row + 1);
        ASSERT_TRUE(outcomes.has_value());
        for (std::size_t slot = 0; slot < outcomes->size(); ++slot) {
            // Outcomes are laid out row after row, each row as wide as one station's outcome list.
            EXPECT_EQ(table.outcomes[row * outcomes->size() + slot], static_cast<int>((*outcomes)[slot]));
        }
    }
    // A start equal to the station count gives an empty table.
    EXPECT_TRUE(reading.station_table(stations, 3).ids.empty());
}

// Shortest decimals: the float nearest 36.12 reads 36.12, a third 0.33333334.
TEST(CxxLayer, ShortestDecimalsAreTheTextsTheToolWrites) {
    const float values[] = {36.12f, 0.1f, 1.0f / 3.0f, -0.0f};
    // The second argument is the count of floats converted.
    const std::vector<double> decimals = vivezeru5::shortest_decimals(values, 4);
    ASSERT_EQ(decimals.size(), 4u);
    EXPECT_EQ(decimals[0], 36.12);
    EXPECT_EQ(decimals[1], 0.1);
    // 0.33333334 is the shortest decimal that reads back as the float nearest a third, taken here
    // as a double.
    EXPECT_EQ(decimals[2], 0.33333334);
    // -0.0 equals 0.0 under ==, so the sign bit is checked directly.
    EXPECT_TRUE(std::signbit(decimals[3]));
    // A count of zero gives an empty vector.
    EXPECT_TRUE(vivezeru5::shortest_decimals(values, 0).empty());
}

}  // namespace
}  // namespace vivezeru5
