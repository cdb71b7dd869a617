// Text the tool writes: into CSV and JSON, which are UTF-8 (a file name or a
// word quoted from a file may hold bytes of another encoding), and in lines
// of a given length (the help, the notes of the skew-T diagram).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vivezeru5::cli {

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// replaced by U+FFFD, one for each such byte; well-formed text unchanged.
// Overlong forms, surrogates and values past U+10FFFF are not well-formed.
std::string validUtf8(std::string_view text);

// The columns UTF-8 `text` takes on a terminal: one per character ("°C" is two).
std::size_t displayWidth(std::string_view text);

// The words of `text`, between blanks.
std::vector<std::string> wordsOf(std::string_view text);

// `words` in lines, a blank between two words of a line: the first line at
// most `firstLength` bytes long, the others `length`; a longer word stands
// on a line of its own. No lines for no words.
std::vector<std::string> wrappedLines(const std::vector<std::string>& words, std::size_t firstLength,
                                      std::size_t length);

}  // namespace vivezeru5::cli
