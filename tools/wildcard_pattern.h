// Shell wildcard patterns for batch --include and --exclude, matched as
// POSIX fnmatch does with no flags, on every system (Windows has no fnmatch):
// `*` any run of characters, `/` included; `?` any one character; `[abc]`,
// `[a-z]`, `[!a-z]` or `[^a-z]` one character of a set or outside it, a `]`
// first in the set standing for itself, an unclosed `[` for itself; `\x`
// the character x. Named classes such as [:digit:] are not understood.
#pragma once

#include <string_view>

namespace vivezeru5::cli {

bool matchesWildcard(std::string_view pattern, std::string_view text);

}  // namespace vivezeru5::cli
