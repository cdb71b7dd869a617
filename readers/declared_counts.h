// A file's declared station count is believed up to a million, as it always
// was, and beyond that only as far as the input can hold that many stations.
// Every token takes at least one character and a blank after it (the last
// may end the input), so S bytes hold at most (S + 1) / 2 tokens; a station
// takes at least a fixed number of them. A count beyond both is a false one:
// the block then counts the stations read, and nothing is allocated for
// stations the input cannot hold.
#pragma once

#include <cstdint>

#include "readers/reading_report.h"
#include "readers/token_scanner.h"

namespace vivezeru5 {

// The fewest tokens a station takes: a type-5 header (id, three
// coordinates, value count), and a surface report's 24 values.
inline constexpr std::int64_t kType5StationTokens = 5;
inline constexpr std::int64_t kSurfaceStationTokens = 24;

// Declared counts up to this are believed whatever the input's size: the
// block of a short file keeps counting every declared station.
inline constexpr std::int64_t kCountBelievedAnyway = 1000000;

// The most stations of `tokensPerStation` tokens that `inputBytes` bytes hold.
inline std::int64_t mostStationsIn(std::int64_t inputBytes, std::int64_t tokensPerStation) {
    return (inputBytes / 2 + inputBytes % 2) / tokensPerStation;  // (S + 1) / 2 tokens, for any S
}

// Whether a declared count is believed of an input of `inputBytes` bytes.
inline bool isBelieved(std::int64_t declared, std::int64_t inputBytes, std::int64_t tokensPerStation) {
    return declared <= kCountBelievedAnyway || declared <= mostStationsIn(inputBytes, tokensPerStation);
}

// The station count the block counts: the declared one, or the stations
// read when the input cannot hold the declared count (noted in the report,
// with the input's size).
inline std::int64_t countedStations(std::int64_t declared, std::int64_t stationsRead, const TokenScanner& scanner,
                                    std::int64_t tokensPerStation, ReadingReport* report) {
    const std::int64_t inputBytes = scanner.inputBytes();
    if (isBelieved(declared, inputBytes, tokensPerStation)) {
        return declared;
    }
    if (report != nullptr) {
        report->declaredBeyondInput = inputBytes;
    }
    return stationsRead;
}

}  // namespace vivezeru5
