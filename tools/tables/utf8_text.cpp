/*
 * Makes text fit to write as UTF-8, and measures and wraps it for terminal output. validUtf8 walks
 * the text with wellFormedLength, copying each well-formed sequence and putting U+FFFD for each
 * byte that starts none. displayWidth counts characters by skipping continuation bytes. wordsOf
 * and wrappedLines split text at blanks and fill lines greedily, the first line allowed a
 * different length.
 */
#include "tables/utf8_text.h"

#include <algorithm>

namespace vivezeru5::cli {
namespace {

// U+FFFD encoded as UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// The length of the well-formed sequence that starts at `at`, or 0. The
// second byte's range depends on the first (no overlong forms, no
// surrogates, nothing past U+10FFFF); later bytes are any continuation.
std::size_t wellFormedLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 never lead: they could only spell values below 0x80 in two bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the second byte must be A0 or more (no overlong forms); after ED at most 9F (no
        // surrogates).
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 at least 90 (no overlong forms), after F4 at most 8F (nothing past U+10FFFF);
        // F5 to FF never lead.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Length is checked before byte(1) is read, so a sequence cut short by the end of text returns
    // 0 without reading past it.
    if (text.size() - at < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(byte(i))) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string validUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = wellFormedLength(text, at);
        if (length == 0) {
            valid += kReplacementCharacter;
            // One byte is consumed per failure, so reading picks up again at the next byte: E2 41
            // gives U+FFFD then "A".
            ++at;
        } else {
            valid.append(text, at, length);
            at += length;
        }
    }
    return valid;
}

std::size_t displayWidth(std::string_view text) {
    std::size_t width = 0;
    for (const char c : text) {
        // Continuation bytes add nothing: "°C" is three bytes, width 2.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        width += continuation ? 0 : 1;
    }
    return width;
}

std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size();) {
        // find gives npos when no blank is left, and min turns that into the end; runs of blanks
        // give empty spans, which are skipped.
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        if (blank > start) {
            words.emplace_back(text.substr(start, blank - start));
        }
        start = blank + 1;
    }
    return words;
}

std::vector<std::string> wrappedLines(const std::vector<std::string>& words, std::size_t firstLength,
                                      std::size_t length) {
    std::vector<std::string> lines;
    std::string line;
    bool started = false;
    for (const std::string& word : words) {
        // firstLength holds until the first line is pushed.
        const std::size_t room = lines.empty() ? firstLength : length;
        // `started` keeps a word longer than the room from pushing an empty line before it; such a
        // word stands alone.
        if (started && line.size() + 1 + word.size() > room) {
            lines.push_back(std::move(line));
            line.clear();
            started = false;
        }
        if (started) {
            line += ' ';
        }
        line += word;
        started = true;
    }
    if (started) {
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace vivezeru5::cli
