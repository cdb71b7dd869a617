// Floats of a block written as text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "reading/blocks.h"

namespace vivezeru5::cli {

// Value `field` of a level (see levelIndexes) as it is shown: a height of
// 9999, the levels' mark of a missing height, is the missing value.
float shownLevelValue(const float* level, int field);

// A value with two decimals, right-aligned in `width` columns: "--" when
// missing, "nan" whatever the sign bit of a NaN.
std::string valueCell(float value, int width = 0);

// A finite value with `decimals` decimals, right-aligned in `width`
// columns; a value that rounds to zero is "0.0", never "-0.0" (a tiny
// negative such as -5.7e-14 °C is no negative number to a reader).
std::string fixedText(double value, int decimals, int width = 0);

// The shortest decimal that reads back as the same 32-bit float ("36.12",
// "-9999", "1e+20"); "nan", "inf" or "-inf" for the values that are no number.
std::string shortestText(float value);

// The text of std::to_chars(first, first + kShortestLength, value): the
// shortest decimal that reads back as `value`, fixed or with an exponent,
// whichever is shorter ("36.12", "-9999", "1e+05", "nan"). Returns the end.
// A value below 2^24 that needs at most eleven decimals is written without the
// general conversion, which costs several times as much.
inline constexpr std::size_t kShortestLength = 32;
char* shortestChars(char* first, float value);

// The same of a double, byte for byte: a whole number below 10^5 (0
// included) by its digits, one from 2^-17 to 2^52 that is no power of two by
// an exact search in 128-bit integers (several times cheaper), any other by
// std::to_chars. Writes at most kShortestLength bytes from `first`, a few of
// them past the end it returns.
char* shortestChars(char* first, double value);

// A station id: a whole number without decimals, anything else as %g.
std::string identifierText(float value);

// A station's id: as the file writes it when the companion gives it, else
// its float (see identifierText).
std::string identifierText(const SoundingStationView& station);

// "YYYY-MM-DDTHH:00" when the four values form a date and hour with a
// four-digit year; nothing otherwise (the characteristic-level format carries
// no date, and a surface file's two-digit year names no century).
std::optional<std::string> isoTime(const ObservationTime& time);

bool isWholeIn(float value, float low, float high);

}  // namespace vivezeru5::cli
