// The shortest decimal of a float as the tables write it (shortestChars)
// against std::to_chars, the conversion it must equal byte for byte: worked
// examples of each way a text is chosen, then every float of the decimal
// grids the files hold, a spread of bit patterns and of magnitudes.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tables/value_text.h"

namespace vivezeru5::cli {
namespace {

std::string written(float value) {
    char text[kShortestLength];
    return std::string(text, shortestChars(text, value));
}

std::string standard(float value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

struct ShortestCase {
    float value;
    const char* text;
    const char* why;
};

class ShortestText : public ::testing::TestWithParam<ShortestCase> {};

TEST_P(ShortestText, IsTheStandardConversion) {
    const ShortestCase& row = GetParam();
    EXPECT_EQ(written(row.value), row.text) << row.why;
    EXPECT_EQ(standard(row.value), row.text) << row.why << " (the expectation itself)";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ShortestText,
    ::testing::Values(
        ShortestCase{36.12f, "36.12", "two decimals"}, ShortestCase{-9999, "-9999", "the missing value"},
        ShortestCase{0.0f, "0", "zero"}, ShortestCase{-0.0f, "-0", "negative zero keeps its sign"},
        ShortestCase{10000, "10000", "a tie of lengths goes to the fixed text"},
        ShortestCase{100000, "1e+05", "the exponent is shorter"}, ShortestCase{123456, "123456", "six digits: fixed"},
        ShortestCase{0.001f, "0.001", "a tie again"}, ShortestCase{0.0001f, "1e-04", "shorter with an exponent"},
        ShortestCase{0.05f, "0.05", "zeros after the point"}, ShortestCase{-7882.0293f, "-7882.0293", "four decimals"},
        ShortestCase{16777215, "16777215", "the last float below 2^24"},
        ShortestCase{16777216, "16777216", "2^24: the general conversion"},
        ShortestCase{0.1f, "0.1", "no binary fraction: the nearest decimal"},
        ShortestCase{1.00000012f, "1.0000001", "the float after 1"},
        ShortestCase{0.99999994f, "0.99999994", "the float before 1, eight decimals"},
        ShortestCase{1e20f, "1e+20", "large"}, ShortestCase{3.4028235e38f, "3.4028235e+38", "the largest"},
        ShortestCase{1e-45f, "1e-45", "the smallest"},
        ShortestCase{std::numeric_limits<float>::infinity(), "inf", "infinity"},
        ShortestCase{-std::numeric_limits<float>::infinity(), "-inf", "negative infinity"}));

// Every float n / 10^k of the grids a file's values lie on, around each
// power of two (where the gap below a float is half the gap above), a
// million bit patterns and two million values from 10^-12 to 10^8.
TEST(ShortestText, EqualsTheStandardConversionOnGridsAndBitPatterns) {
    int differences = 0;
    const auto check = [&](float value) {
        if (std::isnan(value) || written(value) == standard(value)) {
            return;
        }
        if (++differences <= 10) {
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(value) << ": " << written(value)
                          << ", std::to_chars " << standard(value);
        }
    };
    const float scales[] = {1, 10, 100, 1000, 10000};
    for (const float scale : scales) {
        for (int n = -200000; n <= 200000; ++n) {
            check(static_cast<float>(n) / scale);
        }
    }
    for (int exponent = -30; exponent <= 30; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        for (float value = power, step = 0; step < 64; ++step) {
            check(value);
            check(-value);
            value = std::nextafter(value, 0.0f);
        }
        for (float value = power, step = 0; step < 64; ++step) {
            check(value);
            value = std::nextafter(value, 2 * power);
        }
    }
    std::mt19937 random(20261214);
    for (int i = 0; i < 1000000; ++i) {
        check(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    }
    // Values a calculation gives, of every magnitude the tables hold.
    std::uniform_real_distribution<float> exponent(-12, 8);
    for (int i = 0; i < 1000000; ++i) {
        check(std::pow(10.0f, exponent(random)));
        check(-std::pow(10.0f, exponent(random)));
    }
    EXPECT_EQ(differences, 0);
}

struct DecimalCase {
    double value;
    const char* text;
};

class ShortestDecimal : public ::testing::TestWithParam<DecimalCase> {};

// A parameter's double: whole numbers below 10^5 by their digits, the others
// between 2^-17 and 2^52 by the exact search for the fewest digits, the rest
// by the standard conversion.
TEST_P(ShortestDecimal, IsTheStandardConversion) {
    const DecimalCase& row = GetParam();
    char text[kShortestLength];
    EXPECT_EQ(std::string(text, shortestChars(text, row.value)), row.text);
    char standard[64];
    EXPECT_EQ(std::string(standard, std::to_chars(standard, standard + sizeof standard, row.value).ptr), row.text)
        << "the expectation itself";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ShortestDecimal,
    ::testing::Values(
        DecimalCase{0.0, "0"}, DecimalCase{-0.0, "-0"}, DecimalCase{500, "500"}, DecimalCase{-42, "-42"},
        DecimalCase{99999, "99999"}, DecimalCase{100000, "1e+05"}, DecimalCase{123456, "123456"},
        DecimalCase{1002.0685996456398, "1002.0685996456398"}, DecimalCase{0.5, "0.5"}, DecimalCase{1e-7, "1e-07"},
        // seventeen digits, and fewer where a shorter decimal reads back
        DecimalCase{0.1 + 0.2, "0.30000000000000004"}, DecimalCase{0.3, "0.3"}, DecimalCase{-0.1, "-0.1"},
        DecimalCase{123456.789, "123456.789"}, DecimalCase{98765.4321, "98765.4321"},
        DecimalCase{-17.614803983669724, "-17.614803983669724"},
        // fixed against the exponent form: the shorter, fixed when as long
        DecimalCase{0.001, "0.001"}, DecimalCase{0.0001, "1e-04"}, DecimalCase{0.000123456789, "0.000123456789"},
        DecimalCase{1.5e-5, "1.5e-05"}, DecimalCase{2.5e-5, "2.5e-05"}, DecimalCase{1e6, "1e+06"},
        DecimalCase{1234567, "1234567"}, DecimalCase{12300000, "12300000"}, DecimalCase{123000000, "1.23e+08"},
        // around 2^52, where a double has one or two binary places
        DecimalCase{4503599627370495.5, "4503599627370495.5"}, DecimalCase{4503599627370494.0, "4503599627370494"},
        DecimalCase{1e15 + 0.3, "1000000000000000.2"},
        // two decimals as near, the even one: 2^50 + 1/4 and 2^50 + 3/4 (significands odd)
        DecimalCase{1125899906842624.25, "1125899906842624.2"}, DecimalCase{1125899906842624.75, "1125899906842624.8"},
        // powers of two (neighbours at unequal distances) and values out of the searched range
        DecimalCase{7.62939453125e-06, "7.62939453125e-06"}, DecimalCase{1.1444091796875e-05, "1.1444091796875e-05"},
        DecimalCase{9.5367431640625e-07, "9.5367431640625e-07"}, DecimalCase{4503599627370496.0, "4503599627370496"},
        DecimalCase{1e20, "1e+20"}, DecimalCase{5e-324, "5e-324"},
        DecimalCase{1.7976931348623157e308, "1.7976931348623157e+308"}));

// The double's search against std::to_chars: random bit patterns, random
// doubles of every exponent it covers and just outside, decimals of few
// digits (n / 10^k and their neighbours), the doubles around powers of two
// and of ten, the first doubles above 2^50 (ties of two decimals), and
// subnormals. VIVEZERU5_SHORTEST_DOUBLES multiplies the random draws (1 by
// default: about three million doubles in all; 100 checks 200 million).
TEST(ShortestDecimal, EqualsTheStandardConversionOnManyDoubles) {
    const char* const times = std::getenv("VIVEZERU5_SHORTEST_DOUBLES");
    const long draws = times != nullptr && std::atol(times) > 0 ? std::atol(times) : 1;
    int differences = 0;
    long checked = 0;
    const auto check = [&](double value) {
        ++checked;
        char text[kShortestLength];
        char standard[64];
        const std::string ours(text, shortestChars(text, value));
        const std::string theirs(standard, std::to_chars(standard, standard + sizeof standard, value).ptr);
        if (ours != theirs && ++differences <= 10) {
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint64_t>(value) << ": " << ours
                          << ", std::to_chars " << theirs;
        }
    };
    std::mt19937_64 random(20261214);
    for (long i = 0; i < 500000 * draws; ++i) {
        check(std::bit_cast<double>(random()));
    }
    for (int exponent = -20; exponent <= 55; ++exponent) {  // the searched range is 2^-17 to 2^52
        for (long i = 0; i < 15000 * draws; ++i) {
            const std::uint64_t fraction = random() >> 12;
            const double value = std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -52), exponent);
            check(value);
            check(-value);
        }
    }
    const double scales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    for (const double scale : scales) {
        for (int n = 1; n <= 100000; n += 7) {
            const double value = n / scale;
            check(value);
            check(std::nextafter(value, 0.0));
            check(std::nextafter(value, 1e300));
        }
    }
    for (int exponent = -25; exponent <= 60; ++exponent) {
        double value = std::ldexp(1.0, exponent);
        for (int step = 0; step < 200; ++step) {
            check(value);
            value = std::nextafter(value, 0.0);
        }
        value = std::ldexp(1.0, exponent);
        for (int step = 0; step < 200; ++step) {
            check(value);
            value = std::nextafter(value, 1e300);
        }
    }
    for (int exponent = -8; exponent <= 17; ++exponent) {
        double value = std::pow(10.0, exponent);
        for (int step = 0; step < 200; ++step) {
            value = std::nextafter(value, 0.0);
        }
        for (int step = 0; step < 400; ++step) {
            check(value);
            value = std::nextafter(value, 1e300);
        }
    }
    for (double value = 1125899906842624.0; value < 1125899906842624.0 + 2000; value += 0.25) {
        check(value);
    }
    for (std::uint64_t i = 0; i < 20000; ++i) {
        check(std::bit_cast<double>(i));
        check(std::bit_cast<double>(random() >> 12));
    }
    EXPECT_GT(checked, 3000000);
    EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace vivezeru5::cli
