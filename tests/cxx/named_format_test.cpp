// A format named for a file that is not of it: the reading fails and says
// what in the file is not that format, and where; it never succeeds with no
// station. The same from a path, from bytes and from a stream.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "cxx_test_support.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5 {
namespace {

using test::example;
using test::fileBytes;

struct NamedCase {
    const char* name;
    const char* file;  // an example's name, or the text itself when it holds a line break
    Format format;
    Status status;
    const char* firstProblem;  // "" for none
    std::int64_t stations;     // read, when the status is Status::read
};

// Each example named as every format but its own, and hand-made headers
// that stop each reader at another conversion. The sentences were checked
// against the files by hand (the line, the word, what the reader wanted).
const NamedCase kNamed[] = {
    {"rozedu_as_type5", "sounding_rozedu.txt", Format::type5, Status::rejected,
     "not a type-5 file: line 1 gives data type 20101, not 5", 0},
    {"rozedu_as_type5_plain", "sounding_rozedu.txt", Format::type5_plain, Status::rejected,
     "not a type-5 file: line 1 gives data type 20101, not 5", 0},
    // "%d" takes 123 of "123.40" as the year and stops at ".40".
    {"rozedu_as_surface", "sounding_rozedu.txt", Format::surface, Status::rejected,
     "not a type-1 surface file: line 1: \".40\" where the month (an integer) should be", 0},
    {"type5_as_rozedu", "sounding_type5.txt", Format::rozedu, Status::rejected,
     "not a characteristic-level file: line 1: \"diamond\" where a station line's first number (an integer) "
     "should be",
     0},
    {"type5_as_type5_plain", "sounding_type5.txt", Format::type5_plain, Status::read, "", 3},
    // The surface reader takes any tag and data type: 3 reports of 24 values
    // (lines 3 to 15), then the rest of line 15 is left.
    {"type5_as_surface", "sounding_type5.txt", Format::surface, Status::read, "unread text, from line 15: \"1090\"", 3},
    {"type5_decimal_as_rozedu", "sounding_type5_decimal.txt", Format::rozedu, Status::rejected,
     "not a characteristic-level file: line 1: \"diamond\" where a station line's first number (an integer) "
     "should be",
     0},
    // "%d" takes 10 of "10.8" and stops at ".8": the first station keeps 2 values.
    {"type5_decimal_as_type5", "sounding_type5_decimal.txt", Format::type5, Status::read,
     "station 30101: 60 level values declared, 2 converted", 1},
    {"type5_decimal_as_surface", "sounding_type5_decimal.txt", Format::surface, Status::read,
     "unread text, from line 11: \"758.9\"", 2},
    {"surface_as_type5", "surface_type1.txt", Format::type5, Status::rejected,
     "not a type-5 file: line 1 gives data type 1, not 5", 0},
    {"surface_as_type5_plain", "surface_type1.txt", Format::type5_plain, Status::rejected,
     "not a type-5 file: line 1 gives data type 1, not 5", 0},
    {"surface_as_rozedu", "surface_type1.txt", Format::rozedu, Status::rejected,
     "not a characteristic-level file: line 1: \"diamond\" where a station line's first number (an integer) "
     "should be",
     0},
    // Hand-made files.
    {"tag_in_capitals", "Diamond 5 x\n26 1 1 0 1\n", Format::type5, Status::rejected,
     "not a type-5 file: line 1: the file tag \"Diamond\" is neither \"diamond\" nor \"March\"", 0},
    {"tag_past_11_characters", "diamond_and_more 5 x\n", Format::type5, Status::rejected,
     "not a type-5 file: line 1: \"diamond_and_more\" where the file tag (\"diamond\" or \"March\") should be", 0},
    {"no_data_type", "diamond\n\nfive x\n", Format::type5_plain, Status::rejected,
     "not a type-5 file: line 3: \"five\" where the data type (an integer) should be", 0},
    {"date_line_cut_short", "diamond 5 x\n26 1\n", Format::type5, Status::rejected,
     "not a type-5 file: the input ends where the day (an integer) should be", 0},
    {"date_with_a_word", "diamond 5 x\n26 jan 1 0 1\n", Format::type5, Status::rejected,
     "not a type-5 file: line 2: \"jan\" where the month (an integer) should be", 0},
    // The header is taken; the first station is not: no station read.
    {"first_station_not_a_number", "diamond 5 x\n26 1 1 0 2\nstation 1 2 3 6\n", Format::type5, Status::rejected,
     "no station read: line 3: \"station\" where the first station's id (an integer) should be", 0},
    {"first_station_elevation", "March 5 x\n26 1 1 0 1\n7 1.5 2.5 high 6\n", Format::type5_plain, Status::rejected,
     "no station read: line 3: \"high\" where the first station's elevation (a number) should be", 0},
    {"surface_report_cut_short", "tag 1 x 26 1 1 0 2\n1 100 30\n", Format::surface, Status::rejected,
     "no station read: the input ends where value 4 of the first report (a number) should be", 0},
    {"rozedu_latitude", "1 20101 north 123.4 2\n", Format::rozedu, Status::rejected,
     "not a characteristic-level file: line 1: \"north\" where a station line's latitude (a number) should be", 0},
    // No text, or a file that declares no station: read, with none.
    {"empty_as_rozedu", "\n", Format::rozedu, Status::read, "", 0},
    {"surface_of_no_report", "tag 1 x 26 1 1 0 0\n", Format::surface, Status::read, "", 0},
    // A count below 1 is said as before, without a mismatch.
    {"type5_of_no_station", "diamond 5 x\n26 1 1 0 0\n", Format::type5, Status::rejected,
     "declares 0 stations: no station to read", 0},
};

class NamedFormat : public ::testing::TestWithParam<NamedCase> {};

INSTANTIATE_TEST_SUITE_P(Files, NamedFormat, ::testing::ValuesIn(kNamed),
                         [](const auto& test) { return std::string(test.param.name); });

std::string firstProblem(const Reading& reading) {
    const auto problems = reading.problems();
    return problems.empty() ? std::string() : std::string(problems.front());
}

TEST_P(NamedFormat, SaysWhyThroughEveryInput) {
    const NamedCase& c = GetParam();
    const bool text = std::string_view(c.file).find('\n') != std::string_view::npos;
    const std::string bytes = text ? std::string(c.file) : fileBytes(example(c.file));

    std::error_code error;
    std::vector<Reading> readings;
    readings.push_back(Reading::from_bytes(bytes, c.format, error));
    std::istringstream stream(bytes);
    readings.push_back(Reading::from_stream(stream, c.format, error));
    if (!text) {
        readings.push_back(Reading::open(example(c.file), c.format, error));
    }
    for (const Reading& reading : readings) {
        EXPECT_EQ(reading.status(), c.status);
        EXPECT_EQ(firstProblem(reading), c.firstProblem);
        if (c.status == Status::read) {
            EXPECT_EQ(reading.stations_read(), c.stations);
            EXPECT_EQ(static_cast<std::int64_t>(reading.stations().size()), c.stations);
        } else {
            EXPECT_TRUE(reading.block().empty());  // no block of a failed reading
            EXPECT_TRUE(reading.stations().empty());
        }
    }
    if (c.status != Status::read) {
        try {
            (void)Reading::from_bytes(bytes, c.format);
            ADD_FAILURE() << "no Error thrown";
        } catch (const Error& thrown) {
            const std::string said = std::string("vivezeru5: <bytes>: rejected by the reader: ") + c.firstProblem;
            EXPECT_EQ(std::string(thrown.what()).substr(0, said.size()), said);
            EXPECT_EQ(thrown.code(), Status::rejected);
        }
    }
}

// Recognised, a file the reader rejects says why too.
TEST(RecognisedFormat, RejectedHeaderSaysWhy) {
    std::error_code error;
    const Reading reading = Reading::from_bytes(std::string_view("Diamond 5 x\n26 1 1 0 1\n"), std::nullopt, error);
    EXPECT_EQ(error, Status::rejected);
    EXPECT_EQ(reading.status(), Status::rejected);
    EXPECT_EQ(reading.format(), Format::type5);
    EXPECT_EQ(firstProblem(reading),
              "not a type-5 file: line 1: the file tag \"Diamond\" is neither \"diamond\" nor \"March\"");
}

}  // namespace
}  // namespace vivezeru5
