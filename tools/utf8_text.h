// Text the tool writes into CSV and JSON, which are UTF-8: a file name or a
// word quoted from a file may hold bytes of another encoding.
#pragma once

#include <string>
#include <string_view>

namespace vivezeru5::cli {

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// replaced by U+FFFD, one for each such byte; well-formed text unchanged.
// Overlong forms, surrogates and values past U+10FFFF are not well-formed.
std::string validUtf8(std::string_view text);

// The columns UTF-8 `text` takes on a terminal: one per character ("°C" is two).
std::size_t displayWidth(std::string_view text);

}  // namespace vivezeru5::cli
