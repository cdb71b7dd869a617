#include "readers/path_text.h"

#include <cstdint>

namespace vivezeru5 {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

void appendUtf16(std::u16string& out, std::uint32_t codePoint) {
    if (codePoint < 0x10000u) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000u;
    out.push_back(static_cast<char16_t>(0xD800u + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00u + (codePoint & 0x3FFu)));
}

void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80u) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800u) {
        out.push_back(static_cast<char>(0xC0u | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80u | (codePoint & 0x3Fu)));
    } else if (codePoint < 0x10000u) {
        out.push_back(static_cast<char>(0xE0u | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80u | ((codePoint >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (codePoint & 0x3Fu)));
    } else {
        out.push_back(static_cast<char>(0xF0u | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80u | ((codePoint >> 12) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | ((codePoint >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (codePoint & 0x3Fu)));
    }
}

}  // namespace

std::optional<std::u16string> utf16FromUtf8(const char* path) {
    std::u16string out;
    const auto* at = reinterpret_cast<const unsigned char*>(path);
    while (*at != 0) {
        const unsigned char lead = *at++;
        int following = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t smallest = 0;  // below it, the form is overlong
        if (lead < 0x80u) {
            codePoint = lead;
        } else if ((lead & 0xE0u) == 0xC0u) {
            following = 1, codePoint = lead & 0x1Fu, smallest = 0x80u;
        } else if ((lead & 0xF0u) == 0xE0u) {
            following = 2, codePoint = lead & 0x0Fu, smallest = 0x800u;
        } else if ((lead & 0xF8u) == 0xF0u) {
            following = 3, codePoint = lead & 0x07u, smallest = 0x10000u;
        } else {
            return std::nullopt;
        }
        for (int i = 0; i < following; ++i, ++at) {
            if (!isContinuation(*at)) {  // the terminating NUL included
                return std::nullopt;
            }
            codePoint = (codePoint << 6) | (*at & 0x3Fu);
        }
        if (codePoint < smallest || codePoint > 0x10FFFFu || (codePoint >= 0xD800u && codePoint <= 0xDFFFu)) {
            return std::nullopt;
        }
        appendUtf16(out, codePoint);
    }
    return out;
}

std::optional<std::string> utf8FromUtf16(const char16_t* path) {
    std::string out;
    for (const char16_t* at = path; *at != 0; ++at) {
        std::uint32_t codePoint = *at;
        if (codePoint >= 0xDC00u && codePoint <= 0xDFFFu) {
            return std::nullopt;
        }
        if (codePoint >= 0xD800u && codePoint <= 0xDBFFu) {
            const std::uint32_t low = at[1];
            if (low < 0xDC00u || low > 0xDFFFu) {
                return std::nullopt;
            }
            codePoint = 0x10000u + ((codePoint - 0xD800u) << 10) + (low - 0xDC00u);
            ++at;
        }
        appendUtf8(out, codePoint);
    }
    return out;
}

}  // namespace vivezeru5
