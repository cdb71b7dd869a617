// The wildcard patterns of batch --include and --exclude: each row's expected
// answer is what POSIX fnmatch with no flags gives (reasoned by hand from its
// rules, and checked against the C library's fnmatch where there is one).
#include "wildcard_pattern.h"

#include <gtest/gtest.h>

#include <ostream>

#if !defined(_WIN32)
#include <fnmatch.h>
#endif

namespace {

struct WildcardCase {
    const char* pattern;
    const char* text;
    bool matches;
};

// The row as the test's name shows it.
void PrintTo(const WildcardCase& row, std::ostream* out) {
    *out << '"' << row.pattern << "\" on \"" << row.text << '"';
}

class WildcardPattern : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardPattern, MatchesAsFnmatchDoes) {
    const WildcardCase& row = GetParam();
    EXPECT_EQ(vivezeru5::cli::matchesWildcard(row.pattern, row.text), row.matches)
        << row.pattern << " against " << row.text;
#if !defined(_WIN32)
    EXPECT_EQ(::fnmatch(row.pattern, row.text, 0) == 0, row.matches) << "fnmatch disagrees with the row";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WildcardPattern,
    ::testing::Values(
        WildcardCase{"*.gz", "a.txt.gz", true}, WildcardCase{"*.gz", "a.txt", false},
        WildcardCase{"*.gz", ".gz", true},                         // no special leading dot
        WildcardCase{"soundings/*", "soundings/a/b.txt", true},    // `*` crosses `/`
        WildcardCase{"soundings/*", "other/a.txt", false}, WildcardCase{"*", "", true},
        WildcardCase{"", "", true}, WildcardCase{"", "a", false}, WildcardCase{"?", "", false},
        WildcardCase{"a?c", "abc", true}, WildcardCase{"a?c", "ac", false},
        WildcardCase{"a*b*c", "axxbyyc", true}, WildcardCase{"a*b*c", "axxbyy", false},
        WildcardCase{"*ab", "aab", true},                          // backtracking past a false start
        WildcardCase{"**x", "abx", true}, WildcardCase{"a*", "a", true},
        WildcardCase{"[abc].txt", "b.txt", true}, WildcardCase{"[abc].txt", "d.txt", false},
        WildcardCase{"[a-c]1", "c1", true}, WildcardCase{"[a-c]1", "d1", false},
        WildcardCase{"[!a-c]1", "d1", true}, WildcardCase{"[!a-c]1", "a1", false},
        WildcardCase{"[^a-c]1", "d1", true},
        WildcardCase{"[]]", "]", true}, WildcardCase{"[]a]", "a", true}, WildcardCase{"[!]]", "]", false},
        WildcardCase{"[a-]", "-", true},                           // `-` last stands for itself
        WildcardCase{"[ab", "[ab", true}, WildcardCase{"[ab", "a", false},  // unclosed `[` is literal
        WildcardCase{"\\*", "*", true}, WildcardCase{"\\*", "a", false}, WildcardCase{"a\\?", "a?", true},
        WildcardCase{"[\\]]", "]", true}, WildcardCase{"1999-*-0[1-9].txt", "1999-05-07.txt", true},
        WildcardCase{"1999-*-0[1-9].txt", "1999-05-10.txt", false}));

}  // namespace
