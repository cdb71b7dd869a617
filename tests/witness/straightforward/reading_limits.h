// What the readers accept of a file's counts.
#pragma once

#include <cstdio>

namespace vivezeru5::straightforward {

// Level counts above this end the reading.
inline constexpr int kMaxCount = 1000000;

// How many declared stations of at least `tokensPerStation` tokens a file of
// `size` bytes is believed to hold: a million, or more when it can hold
// more. A token is a character or more, and tokens stand a blank apart, so
// there are at most (size + 1) / 2 of them. A declared station count above
// this is not believed: the block counts the stations read.
inline long long stationsTheFileHolds(long long size, long long tokensPerStation) {
    // (size + 1) / 2 without passing the largest long long (a directory's
    // end may be reported there); a size that cannot be told counts as none.
    const long long canHold = size > 0 ? (size / 2 + size % 2) / tokensPerStation : 0;
    return canHold > 1000000 ? canHold : 1000000;
}

// The message of a sounding file that cannot be opened.
inline void reportUnopenableFile() { std::fputs("Cannot open map data file.\n", stderr); }

}  // namespace vivezeru5::straightforward
