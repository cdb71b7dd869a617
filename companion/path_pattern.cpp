#include "companion/path_pattern.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vivezeru5 {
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

// Whether one part of a pattern matches one part of a path (neither holds a
// '/'): `*` backtracks to the latest star only, which is enough when a star
// matches any run.
bool partMatches(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::optional<std::size_t> starPattern;  // just past the latest `*`
    std::size_t starText = 0;                // where the text stood when it was tried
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

std::vector<std::string_view> partsOf(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t slash = text.find('/'); slash != std::string_view::npos; slash = text.find('/', start)) {
        parts.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

bool patternMatchesPath(std::string_view pattern, std::string_view path) {
    std::string written(pattern);
    if (!written.empty() && written.back() == '/') {
        written += "**";  // a folder: everything below it
    }
    const std::vector<std::string_view> patternParts = partsOf(written);
    const std::vector<std::string_view> pathParts = partsOf(path);
    const std::size_t m = patternParts.size();
    const std::size_t n = pathParts.size();
    // tail[i * (n + 1) + j]: whether pattern parts i.. match path parts j..,
    // filled from the ends, so that no `**` is tried more than once.
    std::vector<char> tail((m + 1) * (n + 1), 0);
    const auto at = [n](std::size_t i, std::size_t j) { return i * (n + 1) + j; };
    tail[at(m, n)] = 1;
    for (std::size_t i = m; i-- > 0;) {
        const bool anyParts = patternParts[i] == "**";
        for (std::size_t j = n + 1; j-- > 0;) {
            bool matches = false;
            if (anyParts && i + 1 == m) {
                matches = j < n;  // at the end: one part or more
            } else if (anyParts) {
                matches = tail[at(i + 1, j)] != 0 || (j < n && tail[at(i, j + 1)] != 0);
            } else {
                matches = j < n && tail[at(i + 1, j + 1)] != 0 && partMatches(patternParts[i], pathParts[j]);
            }
            tail[at(i, j)] = matches ? 1 : 0;
        }
    }
    return tail[at(0, 0)] != 0;
}

bool patternChoosesFile(std::string_view pattern, std::string_view path) {
    if (!pattern.empty() && pattern.front() == '/') {
        return patternMatchesPath(pattern.substr(1), path);
    }
    if (pattern.find('/') == std::string_view::npos) {
        const std::size_t slash = path.rfind('/');
        return patternMatchesPath(pattern, slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    return patternMatchesPath(pattern, path);
}

}  // namespace vivezeru5
