// The tool holds every path as UTF-8 text: its arguments arrive as UTF-8 (on
// Windows converted from the UTF-16 command line, see program_start.h), and
// every name it writes (CSV, JSON, show, messages) is UTF-8. These turn such a
// path into the system's own form and back. On Windows that form is UTF-16,
// so a name outside the code page opens, is walked and is named as it is;
// elsewhere the bytes are the name.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace vivezeru5::cli {

std::filesystem::path pathFromUtf8(std::string_view path);

// The path as UTF-8, with the system's separators ("data\\a.txt" on Windows).
std::string utf8FromPath(const std::filesystem::path& path);

// The path as UTF-8 with '/' between its parts on every system.
std::string genericUtf8FromPath(const std::filesystem::path& path);

// std::fopen of a UTF-8 path (_wfopen on Windows); errno tells why it failed.
std::FILE* openFileUtf8(const std::string& path, const char* mode);

}  // namespace vivezeru5::cli
