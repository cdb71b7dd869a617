// An input that fails is a reading that failed, whichever way it comes in
// (a host's chunk reader, a std::istream, a file), with its errno kept and
// said; its codes compare equal to their std::errc; views share their
// reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "cxx_test_support.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5 {
namespace {

namespace fs = std::filesystem;

using test::example;
using test::fileBytes;

// A file's bytes handed out 7 at a time until `fail_at`, then -1 with `error`.
struct FailingChunks {
    std::string bytes;
    std::size_t fail_at = 0;
    int error = EIO;
    std::size_t at = 0;

    static long long read(void* context, void* buffer, std::size_t capacity) {
        auto& self = *static_cast<FailingChunks*>(context);
        if (self.at >= self.fail_at) {
            errno = self.error;
            return -1;
        }
        const std::size_t count = std::min({capacity, std::size_t{7}, self.fail_at - self.at});
        std::memcpy(buffer, self.bytes.data() + self.at, count);
        self.at += count;
        return static_cast<long long>(count);
    }
};

// The same as a std::streambuf whose device fails (throws) after `fail_at` bytes.
class FailingBuffer : public std::streambuf {
public:
    FailingBuffer(std::string bytes, std::size_t fail_at) : bytes_(std::move(bytes)), fail_at_(fail_at) {}

protected:
    int_type underflow() override {
        if (at_ >= fail_at_) {
            throw std::ios_base::failure("device failed");
        }
        const std::size_t count = std::min<std::size_t>(7, fail_at_ - at_);
        std::memcpy(chunk_, bytes_.data() + at_, count);
        at_ += count;
        setg(chunk_, chunk_, chunk_ + count);
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    std::string bytes_;
    std::size_t fail_at_;
    std::size_t at_ = 0;
    char chunk_[7] = {};
};

// The type-5 example (821 bytes) declares 3 stations: the first, 10001,
// ends at byte 444 (its first level line at byte 94), the second, 10002, at
// 445 to 469, its first level line at 494. As a file cut there would be,
// failing after 500 bytes leaves 10001 whole and 10002 cut after 7 of its
// 42 level values (6 of 1010 hPa, then 925); after 100 bytes, 10001 cut
// after 7 of 90 (1000 hPa, then 950); at byte 0, nothing.
struct FailureCase {
    const char* name;
    std::size_t fail_at;
    int error;
    std::optional<Format> format;
    std::int64_t stations_read;
    std::errc condition;
    const char* system_text;
};

const FailureCase kFailures[] = {
    {"eio_after_500_bytes", 500, EIO, std::nullopt, 2, std::errc::io_error, "Input/output error"},
    {"eio_after_500_bytes_named", 500, EIO, Format::type5, 2, std::errc::io_error, "Input/output error"},
    {"eio_after_100_bytes", 100, EIO, std::nullopt, 1, std::errc::io_error, "Input/output error"},
    {"eio_at_byte_0", 0, EIO, std::nullopt, 0, std::errc::io_error, "Input/output error"},
    {"eio_at_byte_0_named", 0, EIO, Format::type5, 0, std::errc::io_error, "Input/output error"},
    {"enospc_after_500_bytes", 500, ENOSPC, std::nullopt, 2, std::errc::no_space_on_device, "No space left on device"},
};

class FailedInput : public ::testing::TestWithParam<FailureCase> {};

INSTANTIATE_TEST_SUITE_P(Chunks, FailedInput, ::testing::ValuesIn(kFailures),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_P(FailedInput, IsAReadingThatFailedWithItsErrno) {
    const FailureCase& c = GetParam();
    FailingChunks chunks{fileBytes(example("sounding_type5.txt")), c.fail_at, c.error};
    ReadRequest request;
    request.chunks = {&FailingChunks::read, &chunks};
    request.options.format = c.format;
    std::error_code error;
    const Reading reading = read_input(request, error);

    EXPECT_FALSE(reading);
    EXPECT_EQ(reading.status(), Status::read_failed);
    EXPECT_EQ(error, Status::read_failed);
    EXPECT_EQ(error, c.condition);
    EXPECT_EQ(reading.open_error(), c.error);
    EXPECT_EQ(error.message(), std::string("reading the input failed: ") + c.system_text);
    const std::vector<std::string_view> problems = reading.problems();
    EXPECT_NE(std::find(problems.begin(), problems.end(), std::string("reading the input failed: ") + c.system_text),
              problems.end());
    EXPECT_EQ(reading.reason().rfind(c.system_text, 0), 0u) << reading.reason();
    EXPECT_EQ(reading.stations_read(), c.stations_read);
    EXPECT_EQ(static_cast<std::int64_t>(reading.stations().size()), c.stations_read) << "the stations read are kept";
    if (c.stations_read > 0) {
        EXPECT_EQ(reading.stations()[0].id(), 10001.0f);
        EXPECT_EQ(reading.stations_declared(), 3);
        const StationValues last = reading.station_values(static_cast<std::size_t>(c.stations_read - 1));
        EXPECT_EQ(last.converted, 7);
        EXPECT_EQ(last.declared, c.stations_read == 2 ? 42 : 90);
    }
    EXPECT_NE(reading.foreign(), Foreign::utf16);
}

TEST_P(FailedInput, ThrowsFromAStream) {
    const FailureCase& c = GetParam();
    if (c.error != EIO) {
        GTEST_SKIP() << "a std::istream gives no errno of its own";
    }
    FailingBuffer buffer(fileBytes(example("sounding_type5.txt")), c.fail_at);
    std::istream in(&buffer);
    try {
        (void)Reading::from_stream(in, c.format);
        ADD_FAILURE() << "no Error thrown";
    } catch (const Error& failure) {
        EXPECT_EQ(failure.code(), Status::read_failed);
        EXPECT_EQ(failure.code(), std::errc::io_error);
        EXPECT_EQ(failure.open_error(), EIO);
        EXPECT_EQ(
            std::string(failure.what()).rfind("vivezeru5: <stream>: reading the input failed: Input/output error", 0),
            0u)
            << failure.what();
    }
}

// Streams a host may hand over that are not readable, or readable only with
// exceptions asked for: what each reads as.
TEST(FailedInputStreams, SayWhetherTheyCouldBeRead) {
    std::ifstream never_opened(example("no_such_file.txt"));
    std::error_code error;
    const Reading unopened = Reading::from_stream(never_opened, std::nullopt, error);
    EXPECT_EQ(unopened.status(), Status::read_failed) << "never \"format not recognised\"";
    EXPECT_EQ(error, std::errc::bad_file_descriptor);
    EXPECT_EQ(unopened.open_error(), EBADF);

    std::ifstream with_exceptions(example("sounding_type5.txt"), std::ios::binary);
    with_exceptions.exceptions(std::ios::failbit | std::ios::badbit);
    const Reading whole = Reading::from_stream(with_exceptions, std::nullopt, error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(whole.stations_read(), 3) << "its end is no failure";
    EXPECT_TRUE(whole.problems().empty());

    std::istringstream bad("diamond 5 x\n");
    bad.setstate(std::ios::badbit);
    EXPECT_EQ(Reading::from_stream(bad, std::nullopt, error).status(), Status::read_failed);
    EXPECT_EQ(error, std::errc::io_error);
}

// Codes of every reading that failed compare equal to their Status and,
// where the system said why, to their std::errc.
TEST(StatusCodes, CompareWithTheirStatusAndTheirErrc) {
    std::error_code error;
    const Reading missing = Reading::open(example("no_such_file.txt"), error);
    EXPECT_EQ(error, Status::cannot_open);
    EXPECT_EQ(Status::cannot_open, error);
    EXPECT_NE(error, Status::read_failed);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(error.message(), "cannot open the file: No such file or directory");
    EXPECT_EQ(status_of(error), Status::cannot_open);
    EXPECT_EQ(missing.open_error(), ENOENT);
    try {
        (void)Reading::open(example("no_such_file.txt"));
        ADD_FAILURE() << "no Error thrown";
    } catch (const Error& failure) {
        EXPECT_EQ(failure.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(failure.code(), Status::cannot_open);
    }
    (void)Reading::open(fs::path(VIVEZERU5_EXAMPLES_DIR), error);
    EXPECT_EQ(error, std::errc::is_a_directory);

    (void)Reading::from_bytes(std::string_view("hello world\n"), std::nullopt, error);
    EXPECT_EQ(error, Status::unrecognised);
    EXPECT_EQ(error.default_error_condition().category(), status_category()) << "no errno, no std::errc";
    EXPECT_EQ(status_of(std::make_error_code(std::errc::io_error)), std::nullopt);
}

#if defined(VIVEZERU5_HIDDEN_PLUGIN)
extern "C" const std::error_category* hidden_plugin_category();
extern "C" void hidden_plugin_open(const char* path, std::error_code* code);
extern "C" bool hidden_plugin_cannot_open(const std::error_code* code);

// A plugin built with hidden visibility: the same category object, so codes
// made on either side compare equal on the other.
TEST(StatusCodes, AreThePluginsToo) {
    EXPECT_EQ(hidden_plugin_category(), &status_category());
    std::error_code in_plugin;
    hidden_plugin_open(example("no_such_file.txt").string().c_str(), &in_plugin);
    EXPECT_EQ(in_plugin, Status::cannot_open);
    EXPECT_EQ(in_plugin, std::errc::no_such_file_or_directory);
    std::error_code here;
    (void)Reading::open(example("no_such_file.txt"), here);
    EXPECT_EQ(in_plugin, here);
    EXPECT_TRUE(hidden_plugin_cannot_open(&here));
}
#endif

// Stations and ranges share their reading: kept past it, they still hold it.
TEST(Views, OutliveTheirReading) {
    std::vector<Station> kept;
    {
        const Reading reading = Reading::open(example("sounding_type5.txt"));
        for (const Station& station : reading.stations()) {
            kept.push_back(station);  // a copy of a station the reading keeps shares the reading
        }
    }
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].id(), 10001.0f);
    EXPECT_EQ(kept[0].lat(), 39.90f);
    EXPECT_EQ(kept[0].levels().front().temperature, 28.0f);
    EXPECT_EQ(kept[2].level_count(), 6u);

    // Every station of a folder, kept past the files' readings: the four
    // examples in name order (rozedu, type5, type5 decimal, surface).
    std::vector<Station> all;
    std::vector<FileReading> files;
    for (auto&& file : read_directory(fs::path(VIVEZERU5_EXAMPLES_DIR))) {
        for (auto station : file.reading.stations()) {
            all.push_back(station);
        }
        files.push_back(std::move(file));  // a reading moved out of the range
    }
    ASSERT_FALSE(all.empty());
    float latitudes = 0.0f;
    for (const Station& station : all) {
        latitudes += station.lat();  // freed memory under ASan before the stations shared their reading
    }
    EXPECT_GT(latitudes, 0.0f);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[1].path.filename(), "sounding_type5.txt");
    EXPECT_EQ(files[1].reading.stations().size(), 3u);
    EXPECT_EQ(files[1].reading.stations()[0].id(), 10001.0f);

    auto stations = Reading::open(example("sounding_type5.txt")).stations();
    EXPECT_EQ(stations.size(), 3u);
    EXPECT_EQ(stations[1].lon(), 87.60f);
}

// The library's own names, std::string_view, given back where a name is
// taken; and the iterators' operator->.
TEST(Names, GoBackAsStringViews) {
    struct Named {
        ValueGroup group;
        int index;
    };
    const Named named[] = {{ValueGroup::derived, detail::number(DerivedSlot::cape)},
                           {ValueGroup::level, 3},
                           {ValueGroup::surface, 2},
                           {ValueGroup::forecast_parameter, 0}};
    for (const Named& n : named) {
        const std::optional<ValueName> name = value_name(n.group, n.index);
        ASSERT_TRUE(name);
        EXPECT_EQ(value_index(n.group, name->key), n.index) << name->key;
    }
    const std::string_view scp = std::string_view("scp_and_more").substr(0, 3);  // not NUL-terminated
    EXPECT_EQ(Parameters::index_of(scp), Parameters::index_of("scp"));
    EXPECT_EQ(value_index(ValueGroup::derived, std::string_view("cape_jkg_").substr(0, 8)),
              detail::number(DerivedSlot::cape));
    EXPECT_EQ(value_index(ValueGroup::derived, std::string(300, 'x')), std::nullopt);
    for (const Format format : {Format::type5, Format::type5_plain, Format::rozedu, Format::surface}) {
        EXPECT_EQ(format_named(format_name(format)), format);
    }
    const Reading surface = Reading::open(example("surface_type1.txt"));
    const std::string_view key = value_name(ValueGroup::surface, 2)->key;  // "lat"
    EXPECT_EQ(surface.stations().begin()->value(key), surface.stations()[0].lat());
    EXPECT_FALSE(surface.stations()[0].sounding());
    EXPECT_EQ(forecast_parameters(surface.stations()[0]), std::nullopt) << "a surface report has none, not NaNs";
    const Reading sounding = Reading::open(example("sounding_type5.txt"));
    EXPECT_TRUE(sounding.stations()[0].sounding());
    EXPECT_TRUE(forecast_parameters(sounding.stations()[0]));
    EXPECT_EQ(sounding.stations().begin()->id(), 10001.0f);
    EXPECT_EQ(sounding.stations()[0].levels().begin()->pressure, 1000.0f);
}

// The parts of a span of the floats 0 to 9: where each begins and how long it is.
TEST(Spans, GiveTheirParts) {
    const float floats[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Span<const float> all(floats, 10);
    struct Part {
        const char* name;
        Span<const float> part;
        float first;
        std::size_t size;
    };
    const Part parts[] = {
        {"first(3)", all.first(3), 0.0f, 3},           {"last(2)", all.last(2), 8.0f, 2},
        {"subspan(4)", all.subspan(4), 4.0f, 6},       {"subspan(4, 3)", all.subspan(4, 3), 4.0f, 3},
        {"subspan(9, 1)", all.subspan(9, 1), 9.0f, 1},
    };
    for (const Part& p : parts) {
        EXPECT_EQ(p.part.size(), p.size) << p.name;
        EXPECT_EQ(p.part.front(), p.first) << p.name;
    }
    EXPECT_TRUE(all.subspan(10).empty());
    const std::vector<float> vector(floats, floats + 10);
    const Span<const float> of_vector = vector;
    EXPECT_EQ(of_vector.back(), 9.0f);
}

}  // namespace
}  // namespace vivezeru5
