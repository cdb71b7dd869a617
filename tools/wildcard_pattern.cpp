#include "wildcard_pattern.h"

#include <cstddef>
#include <optional>

namespace vivezeru5::cli {
namespace {

// Where the set that opens at pattern[open] ('[') ends, past its ']', and
// whether it holds `c`; nothing when the set is not closed.
struct SetMatch {
    std::size_t end;
    bool holds;
};

std::optional<SetMatch> matchSet(std::string_view pattern, std::size_t open, char c) {
    std::size_t at = open + 1;
    const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
    if (negated) {
        ++at;
    }
    bool holds = false;
    for (bool first = true; at < pattern.size(); first = false) {
        if (pattern[at] == ']' && !first) {
            return SetMatch{at + 1, holds != negated};
        }
        char low = pattern[at];
        if (low == '\\' && at + 1 < pattern.size()) {
            low = pattern[++at];
        }
        ++at;
        char high = low;
        if (at + 1 < pattern.size() && pattern[at] == '-' && pattern[at + 1] != ']') {
            high = pattern[at + 1];
            if (high == '\\' && at + 2 < pattern.size()) {
                high = pattern[++at + 1];
            }
            at += 2;
        }
        const auto u = static_cast<unsigned char>(c);
        holds = holds || (static_cast<unsigned char>(low) <= u && u <= static_cast<unsigned char>(high));
    }
    return std::nullopt;
}

}  // namespace

bool matchesWildcard(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    // The last `*` seen and the text position it was tried at, for backtracking.
    std::optional<std::size_t> starPattern;
    std::size_t starText = 0;
    while (t < text.size()) {
        bool advanced = false;
        if (p < pattern.size()) {
            const char c = pattern[p];
            if (c == '*') {
                starPattern = ++p;
                starText = t;
                continue;
            }
            if (c == '?') {
                ++p;
                advanced = true;
            } else if (c == '[') {
                if (const auto set = matchSet(pattern, p, text[t])) {
                    advanced = set->holds;
                    if (advanced) {
                        p = set->end;
                    }
                } else if (text[t] == '[') {
                    ++p;
                    advanced = true;
                }
            } else {
                const std::size_t literal = (c == '\\' && p + 1 < pattern.size()) ? p + 1 : p;
                if (pattern[literal] == text[t]) {
                    p = literal + 1;
                    advanced = true;
                }
            }
        }
        if (advanced) {
            ++t;
        } else if (starPattern) {
            p = *starPattern;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace vivezeru5::cli
