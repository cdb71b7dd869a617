// What the readers accept of a file's counts.
#pragma once

#include <cstdio>

namespace vivezeru5::straightforward {

// Declared station counts and level counts above this end the reading.
inline constexpr int kMaxCount = 1000000;

// The message of a sounding file that cannot be opened.
inline void reportUnopenableFile() { std::fputs("Cannot open map data file.\n", stderr); }

}  // namespace vivezeru5::straightforward
