// Paths between the encodings hosts hold them in: UTF-8 and UTF-16.
#pragma once

#include <optional>
#include <string>

namespace vivezeru5 {

// The UTF-16 form of a UTF-8 path; nothing when `path` is not well-formed
// UTF-8 (an overlong form, a surrogate, a code point past U+10FFFF or a
// broken sequence).
std::optional<std::u16string> utf16FromUtf8(const char* path);

// The UTF-8 form of a UTF-16 path; nothing when `path` holds an unpaired
// surrogate.
std::optional<std::string> utf8FromUtf16(const char16_t* path);

}  // namespace vivezeru5
