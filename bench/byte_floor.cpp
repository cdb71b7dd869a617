#include "byte_floor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vivezeru5::bench {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;

// Line ends among `count` bytes: a loop the compiler turns into vector
// compares, which is as cheap as looking at each byte gets.
std::size_t countLineEnds(const unsigned char* bytes, std::size_t count) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < count; ++i) {
        lines += bytes[i] == '\n' ? 1 : 0;
    }
    return lines;
}

}  // namespace

float* touchEveryByte(const char* path, std::size_t blockFloats) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    std::vector<unsigned char> buffer(kPiece);
    std::size_t lines = 0;
    for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) {
        lines += countLineEnds(buffer.data(), read);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    const std::size_t floats = std::max<std::size_t>(blockFloats, 1);
    auto* block = failed ? nullptr : static_cast<float*>(std::malloc(floats * sizeof(float)));
    if (block == nullptr) {
        return nullptr;
    }
    std::fill(block, block + floats, 0.0f);
    block[0] = static_cast<float>(lines);
    return block;
}

}  // namespace vivezeru5::bench
