// The patterns that choose files of an archive, matched against a file's
// path below the folder walked, written with '/' between its parts:
//   *        any run of characters within one part (never a '/')
//   ?        any one character but '/'
//   [abc] [a-z] [!a-z] [^a-z]
//            one character of a set or outside it ('/' never), a ']' first in
//            the set standing for itself, an unclosed '[' for itself
//   \x       the character x
//   **       as a whole part ("**/a", "a/**/b", "a/**"): any number of parts,
//            none included, except at the end, where it takes at least one;
//            elsewhere ("a**b") the same as *
// as shells with globstar and .gitignore do. A pattern with no '/' chooses
// a file by its name, at any depth ("*.gz"); one with a '/' by its whole
// path ("soundings/*" chooses soundings/a.txt, not soundings/2020/a.txt); a
// '/' at the start only anchors ("/a.txt" is the a.txt of the top).
#pragma once

#include <string_view>

namespace vivezeru5 {

// Whether `pattern` matches the whole of `path` ('/' between its parts).
bool patternMatchesPath(std::string_view pattern, std::string_view path);

// Whether `pattern` chooses the file at `path` below the folder walked: its
// name for a pattern with no '/', else its whole path.
bool patternChoosesFile(std::string_view pattern, std::string_view path);

}  // namespace vivezeru5
