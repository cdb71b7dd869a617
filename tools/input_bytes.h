// What the tool reads from memory rather than by its path: standard input
// ("-"), a pipe or a socket, and a gzip-compressed file, each taken whole
// (decompressed) and handed to the companion library as bytes. A regular
// uncompressed file is left to be read by its path.
#pragma once

#include <optional>
#include <string>

namespace vivezeru5::cli {

struct InputBytes {
    bool inMemory = false;  // false: read the file by its path
    std::string bytes;      // in memory: the contents, decompressed
};

// The name standard input is given on the command line.
inline constexpr const char* kStandardInput = "-";

// Loads `path` into `input` when it is standard input, a pipe or a socket,
// or gzip-compressed. Nothing on success; the message when it cannot be read
// or decompressed (truncated, corrupt, or more than 2 GiB).
std::optional<std::string> loadInput(const std::string& path, InputBytes& input);

// Whether the tool was built with gzip support.
bool canDecompress();

}  // namespace vivezeru5::cli
