#include "tables/value_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "reading/value_names.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {

float shownLevelValue(const float* level, int field) {
    const bool height = field == levelIndexes().height;
    return height && level[field] == missing_height() ? missing_value : level[field];
}

std::string valueCell(float value, int width) {
    char text[64];
    if (value == missing_value) {
        std::snprintf(text, sizeof text, "%*s", width, "--");
    } else if (std::isnan(value)) {
        std::snprintf(text, sizeof text, "%*s", width, "nan");
    } else {
        return fixedText(static_cast<double>(value), 2, width);
    }
    return text;
}

std::string fixedText(double value, int decimals, int width) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    std::string written(text);
    const std::size_t minus = written.find('-');
    if (minus != std::string::npos && written.find_first_of("123456789") == std::string::npos) {
        written.erase(minus, 1);
        if (static_cast<int>(written.size()) < width) {
            written.insert(0, 1, ' ');
        }
    }
    return written;
}

std::string shortestText(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    char text[kShortestLength];
    return std::string(text, shortestChars(text, value));
}

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of `n`, written backwards to end at `end`; returns their start.
char* digitsBefore(char* end, std::uint64_t n) {
    while (n >= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (n % 100), 2);
        n /= 100;
    }
    if (n >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * n, 2);
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

// `digits` with `decimals` of them after the point, a 0 before the point
// when it has no other (0.05).
char* fixedDigits(char* out, std::string_view digits, int decimals) {
    const auto k = static_cast<std::size_t>(decimals);
    if (digits.size() <= k) {
        *out++ = '0';
        *out++ = '.';
        for (std::size_t i = digits.size(); i < k; ++i) {
            *out++ = '0';
        }
    } else {
        for (std::size_t i = 0; i < digits.size() - k; ++i) {
            *out++ = digits[i];
        }
        if (k == 0) {
            return out;
        }
        *out++ = '.';
        digits.remove_prefix(digits.size() - k);
    }
    for (const char c : digits) {
        *out++ = c;
    }
    return out;
}

// The fixed text of `value` when it is the shortest: the fewest decimals
// (at most 11) with which a decimal reads back as `value` (the one nearest
// `value` when two do), and not longer than the same digits with an
// exponent. Nothing (nullptr) where that cannot be said cheaply and exactly:
// then std::to_chars decides.
char* fixedShortest(char* out, float value) {
    const float magnitude = std::fabs(value);
    if (!(magnitude > 0 && magnitude < 16777216.0f)) {
        return nullptr;
    }
    if (magnitude < 100000.0f && static_cast<float>(static_cast<std::int32_t>(magnitude)) == magnitude) {
        // A whole number of at most five digits: no text with an exponent is shorter.
        if (std::signbit(value)) {
            *out++ = '-';
        }
        char digits[24];
        char* const end = digits + sizeof digits;
        const char* const start = digitsBefore(end, static_cast<std::uint64_t>(magnitude));
        return fixedDigits(out, std::string_view(start, static_cast<std::size_t>(end - start)), 0);
    }
    // The decimals that read back as `magnitude` lie strictly between the
    // midpoints to its neighbours (a decimal on a midpoint is left to the
    // general conversion). Every product below is exact in a double: at
    // most 26 significant bits times 5^k of at most 26 bits, below 2^53.
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    const double m = magnitude;
    const double low = (m + static_cast<double>(std::bit_cast<float>(bits - 1))) / 2;
    const double high = (m + static_cast<double>(std::bit_cast<float>(bits + 1))) / 2;
    // Some decimal with k decimals reads back as `magnitude` from one k on
    // (n with k decimals is 10n with k + 1): the fewest found by halving.
    int fewest = -1;
    double chosen = 0;
    for (int lowest = 0, highest = static_cast<int>(std::size(kPowersOfTen)) - 1; lowest <= highest;) {
        const int k = (lowest + highest) / 2;
        const double scale = kPowersOfTen[k];
        const double scaled = m * scale;
        if (high * scale >= 9007199254740992.0) {  // 2^53
            highest = k - 1;
            continue;
        }
        const double lowK = low * scale;
        const double highK = high * scale;
        const double below = static_cast<double>(static_cast<std::int64_t>(scaled));  // below 2^53: floor
        const double above = below == scaled ? below : below + 1;
        if (below == lowK || above == highK) {
            return nullptr;
        }
        const bool belowReads = below > lowK;
        const bool aboveReads = above < highK;
        if (!belowReads && !aboveReads) {
            lowest = k + 1;
            continue;
        }
        chosen = belowReads ? below : above;
        if (belowReads && aboveReads && below != above) {
            const double toBelow = scaled - below;
            const double toAbove = above - scaled;
            if (toBelow == toAbove) {
                return nullptr;
            }
            chosen = toBelow < toAbove ? below : above;
        }
        fewest = k;
        highest = k - 1;
    }
    if (fewest < 0) {
        return nullptr;
    }
    const int k = fewest;
    char text[24];
    char* const end = text + sizeof text;
    const char* const start = digitsBefore(end, static_cast<std::uint64_t>(chosen));
    const std::string_view digits(start, static_cast<std::size_t>(end - start));
    const int count = static_cast<int>(digits.size());
    const int fixedLength = (count > k ? count - k : 1) + (k > 0 ? 1 + k : 0);
    // With k > 0 the last digit is no 0 (else k - 1 decimals would do).
    const int significant = static_cast<int>(digits.find_last_not_of('0') + 1);
    const int exponentLength = significant + (significant > 1 ? 1 : 0) + 4;  // d.ddde+XX: |exponent| < 100
    if (exponentLength < fixedLength) {
        return nullptr;
    }
    if (std::signbit(value)) {
        *out++ = '-';
    }
    return fixedDigits(out, digits, k);
}

}  // namespace

char* shortestChars(char* first, float value) {
    if (value == 0) {
        if (std::signbit(value)) {
            *first++ = '-';
        }
        *first++ = '0';
        return first;
    }
    if (char* const end = fixedShortest(first, value)) {
        return end;
    }
    return std::to_chars(first, first + kShortestLength, value).ptr;
}

std::string identifierText(float value) {
    char text[64];
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e9f) {
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    } else {
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    }
    return text;
}

std::string identifierText(const SoundingStationView& station) {
    return station.fileId ? std::to_string(*station.fileId) : identifierText(station.id);
}

bool isWholeIn(float value, float low, float high) {
    return std::isfinite(value) && std::floor(value) == value && value >= low && value <= high;
}

std::optional<std::string> isoTime(const ObservationTime& time) {
    if (!isWholeIn(time.year, 1000, 9999) || !isWholeIn(time.month, 1, 12) || !isWholeIn(time.day, 1, 31) ||
        !isWholeIn(time.hour, 0, 24)) {
        return std::nullopt;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04.0f-%02.0f-%02.0fT%02.0f:00", static_cast<double>(time.year),
                  static_cast<double>(time.month), static_cast<double>(time.day), static_cast<double>(time.hour));
    return std::string(text);
}

}  // namespace vivezeru5::cli

namespace vivezeru5::cli {
namespace {

#if defined(__SIZEOF_INT128__)

__extension__ typedef unsigned __int128 Wide;  // GCC and Clang on 64-bit targets

// The decimal scale of a double c * 2^-shift (2^52 < c < 2^53): the power of
// ten 10^m just above 2^shift, so that the gap between the double's
// neighbours, 2^-shift in units of 10^-m, is between 1 and 10 of them; and
// 10^m * 2^(60 - shift), below 10 * 2^60 and a whole number for every shift
// kept (10^m holds 2^m), so that c times it is c * 10^m / 2^shift in units
// of 2^-60, exactly.
struct DecimalScale {
    std::uint64_t factor;  // 10^m * 2^(60 - shift)
    int m;
};

// The scales of shift 0 to kLastShift: 2^-17 to 2^52, the magnitudes a
// table's decimals have.
inline constexpr int kLastShift = 69;

constexpr std::array<DecimalScale, kLastShift + 1> decimalScales() {
    std::array<DecimalScale, kLastShift + 1> scales{};
    for (int shift = 1; shift <= kLastShift; ++shift) {
        const Wide two = Wide{1} << shift;
        Wide power = 1;
        int m = 0;
        while (power < two) {
            power *= 10;
            ++m;
        }
        const Wide factor = shift <= 60 ? power << (60 - shift) : power >> (shift - 60);
        if (shift > 60 && factor << (shift - 60) != power) {
            throw "10^m * 2^(60 - shift) is no whole number";
        }
        scales[static_cast<std::size_t>(shift)] = {static_cast<std::uint64_t>(factor), m};
    }
    return scales;
}

inline constexpr std::array<DecimalScale, kLastShift + 1> kDecimalScales = decimalScales();

inline constexpr std::uint64_t kPowersOfTen64[] = {1,
                                                   10,
                                                   100,
                                                   1000,
                                                   10000,
                                                   100000,
                                                   1000000,
                                                   10000000,
                                                   100000000,
                                                   1000000000,
                                                   10000000000,
                                                   100000000000,
                                                   1000000000000,
                                                   10000000000000,
                                                   100000000000000,
                                                   1000000000000000,
                                                   10000000000000000,
                                                   100000000000000000};

// Eight digits of `n` < 10^8, leading zeros included.
void eightDigits(char* out, std::uint32_t n) {
    const std::uint32_t high = n / 10000;
    const std::uint32_t low = n % 10000;
    std::memcpy(out, kDigitPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, kDigitPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, kDigitPairs + 2 * (low % 100), 2);
}

// The number of decimal digits of 0 < n < 10^17.
int digitCount(std::uint64_t n) {
    const int guess = (std::bit_width(n) * 1233) >> 12;  // floor(log10(2^bits)): the count or one less
    return guess + (n >= kPowersOfTen64[guess] ? 1 : 0);
}

// The digits of `digits` (< 10^17) times 10^exponent written as std::to_chars
// writes its shortest decimal: fixed or with an exponent, whichever is
// shorter, fixed when both are as long. Writes at most 30 bytes from `out`
// (a few past the text's end).
char* placeDigits(char* out, std::uint64_t digits, int exponent) {
    char text[48];  // 17 digits, then room read past them (zeros, never shown)
    std::memset(text + 17, 0, sizeof text - 17);
    const std::uint64_t above = digits / 100000000;
    text[0] = static_cast<char>('0' + above / 100000000);
    eightDigits(text + 1, static_cast<std::uint32_t>(above % 100000000));
    eightDigits(text + 9, static_cast<std::uint32_t>(digits % 100000000));
    const int count = digitCount(digits);
    const char* const start = text + 17 - count;
    const char* const end = text + 17;
    const int scientific = exponent + count - 1;  // d.ddd times 10^scientific
    const int whole = count + exponent;           // the digits before the point
    const int fixedLength = exponent >= 0 ? whole : whole > 0 ? count + 1 : 2 - exponent;
    const int scientificLength = count + (count > 1 ? 1 : 0) + (scientific <= -100 || scientific >= 100 ? 5 : 4);
    if (scientificLength < fixedLength) {
        *out++ = *start;
        if (count > 1) {
            *out++ = '.';
            for (const char* digit = start + 1; digit != end; ++digit) {
                *out++ = *digit;
            }
        }
        *out++ = 'e';
        *out++ = scientific < 0 ? '-' : '+';
        const int magnitude = scientific < 0 ? -scientific : scientific;
        if (magnitude >= 100) {
            *out++ = static_cast<char>('0' + magnitude / 100);
        }
        std::memcpy(out, kDigitPairs + 2 * (magnitude % 100), 2);
        return out + 2;
    }
    if (exponent >= 0) {
        for (const char* digit = start; digit != end; ++digit) {
            *out++ = *digit;
        }
        for (int i = 0; i < exponent; ++i) {
            *out++ = '0';
        }
        return out;
    }
    if (whole <= 0) {  // 0.000ddd: at most 3 zeros, else the exponent form is shorter
        *out++ = '0';
        *out++ = '.';
        for (int i = whole; i < 0; ++i) {
            *out++ = '0';
        }
        std::memcpy(out, start, 16);  // 16 of at most 17 digits, 27 bytes written at most
        out[16] = start[16];
        return out + count;
    }
    if (whole <= 12) {  // the whole digits, the point and the decimals (at most 16) in two copies of 16
        std::memcpy(out, start, 16);
        out[whole] = '.';
        std::memcpy(out + whole + 1, start + whole, 16);
        return out + count + 1;
    }
    for (const char* digit = start; digit != end; ++digit) {
        if (digit == start + whole) {
            *out++ = '.';
        }
        *out++ = *digit;
    }
    return out;
}

// The shortest decimal of a positive double between 2^-17 and 2^52 that is
// no power of two (whose neighbours lie at unequal distances), as
// std::to_chars writes it; nothing (nullptr) for any other. Of the decimals
// that read back as the double, those strictly between the midpoints to its
// neighbours or on one when its significand is even (ties to even), the
// fewest digits and of those the nearest, the even one of two as near. With
// the double c * 2^-shift and x = c * 10^m / 2^shift, a decimal n * 10^-m
// lies between the midpoints when x - w/2 < n < x + w/2, w = 10^m / 2^shift:
// in units of 2^-61, 2 * c * factor -+ factor, every product exact in 128
// bits. The gap w holds one to ten units n and at most one multiple of ten:
// n has the digits of x, one fewer when the multiple of ten below or above x
// reads back.
char* shortestOfDouble(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int shift = 1075 - static_cast<int>(bits >> 52);  // the sign bit is 0
    if (fraction == 0 || shift < 1 || shift > kLastShift) {
        return nullptr;
    }
    const std::uint64_t c = fraction | (std::uint64_t{1} << 52);
    const DecimalScale& scale = kDecimalScales[static_cast<std::size_t>(shift)];
    const Wide x = Wide{c} * scale.factor;  // in units of 2^-60, below 2^117
    constexpr Wide kUnit = Wide{1} << 61;
    const Wide lower = 2 * x - scale.factor;
    const Wide upper = 2 * x + scale.factor;
    const auto lowest = static_cast<std::uint64_t>(lower >> 61);   // n above the lower midpoint: n > lowest ...
    const bool lowerWhole = (lower & (kUnit - 1)) == 0;            // ... or n == lowest on it, when even
    const auto highest = static_cast<std::uint64_t>(upper >> 61);  // n below the upper one: n < highest ...
    const bool upperWhole = (upper & (kUnit - 1)) == 0;            // ... or n == highest off it, or on it when even
    const bool even = (c & 1) == 0;
    const auto reads = [&](std::uint64_t n) {
        return (n > lowest || (n == lowest && lowerWhole && even)) &&
               (n < highest || (n == highest && (!upperWhole || even)));
    };
    const auto s = static_cast<std::uint64_t>(x >> 60);  // below 2^57
    std::uint64_t digits = 0;
    int exponent = -scale.m;
    const std::uint64_t tensBelow = s / 10;
    const bool belowReads = reads(10 * tensBelow);
    const bool aboveReads = reads(10 * tensBelow + 10);
    if (belowReads != aboveReads) {
        digits = belowReads ? tensBelow : tensBelow + 1;
        ++exponent;
    } else {
        const bool sReads = reads(s);
        const bool tReads = reads(s + 1);
        if (sReads != tReads) {
            digits = sReads ? s : s + 1;
        } else {  // both: the nearer, or the even one
            const Wide rest = x & ((Wide{1} << 60) - 1);
            const Wide half = Wide{1} << 59;
            digits = rest < half || (rest == half && (s & 1) == 0) ? s : s + 1;
        }
    }
    while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    return placeDigits(out, digits, exponent);
}

#else

char* shortestOfDouble(char*, double) { return nullptr; }

#endif

}  // namespace

char* shortestChars(char* first, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 100000.0) || static_cast<double>(static_cast<std::int32_t>(magnitude)) != magnitude) {
        char* const sign = first;
        if (std::signbit(value)) {
            *first++ = '-';
        }
        if (char* const end = shortestOfDouble(first, magnitude)) {
            return end;
        }
        return std::to_chars(sign, sign + kShortestLength, value).ptr;
    }
    if (std::signbit(value)) {
        *first++ = '-';
    }
    char digits[8];
    char* const end = digits + sizeof digits;
    const char* const start = digitsBefore(end, static_cast<std::uint64_t>(magnitude));
    return fixedDigits(first, std::string_view(start, static_cast<std::size_t>(end - start)), 0);
}

}  // namespace vivezeru5::cli
