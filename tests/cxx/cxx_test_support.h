// What the C++ layer's tests share: an example file's path and a file's bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vivezeru5::test {

inline std::filesystem::path example(const char* name) { return std::filesystem::path(VIVEZERU5_EXAMPLES_DIR) / name; }

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vivezeru5::test
