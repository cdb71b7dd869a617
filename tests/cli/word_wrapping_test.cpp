// Words in lines (wrappedLines), as the help and the skew-T notes break
// them: each case worked by hand, lengths counted in bytes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/utf8_text.h"

namespace vivezeru5::cli {
namespace {

struct WrapCase {
    const char* name;
    const char* text;
    std::size_t firstLength;
    std::size_t length;
    std::vector<std::string> lines;
};

class WordWrapping : public ::testing::TestWithParam<WrapCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, WordWrapping,
                         ::testing::Values(WrapCase{"no_words", "   ", 10, 10, {}},
                                           WrapCase{"fits_exactly", "abc def", 7, 7, {"abc def"}},  // 3 + 1 + 3 = 7
                                           WrapCase{"one_byte_over", "abc defg", 7, 7, {"abc", "defg"}},
                                           WrapCase{"blanks_collapse", "a  b   c", 3, 3, {"a b", "c"}},
                                           WrapCase{
                                               "long_word_alone", "a abcdefghij b", 5, 5, {"a", "abcdefghij", "b"}},
                                           WrapCase{"first_line_shorter", "aa bb cc dd", 2, 5, {"aa", "bb cc", "dd"}},
                                           WrapCase{"no_room_first", "aa bb", 0, 5, {"aa", "bb"}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_P(WordWrapping, BreaksBeforeTheWordThatWouldPassTheLength) {
    const WrapCase& wrap = GetParam();
    EXPECT_EQ(wrappedLines(wordsOf(wrap.text), wrap.firstLength, wrap.length), wrap.lines);
}

}  // namespace
}  // namespace vivezeru5::cli
