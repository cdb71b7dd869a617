#include "byte_floor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vivezeru5::bench {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;

// Line ends among `count` bytes, as cheaply as looking at each byte gets: 32
// one-byte counters, one per byte of a 32-byte stretch, which the compiler
// turns into vector compares and subtractions, summed before any can pass 255.
constexpr std::size_t kLanes = 32;
constexpr std::size_t kStretchesPerSum = 255;

std::size_t countLineEnds(const unsigned char* bytes, std::size_t count) {
    std::size_t lines = 0;
    std::size_t at = 0;
    while (count - at >= kLanes) {
        unsigned char lanes[kLanes] = {};
        const std::size_t stretches = std::min((count - at) / kLanes, kStretchesPerSum);
        for (std::size_t stretch = 0; stretch < stretches; ++stretch, at += kLanes) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                lanes[lane] = static_cast<unsigned char>(lanes[lane] + (bytes[at + lane] == '\n' ? 1 : 0));
            }
        }
        for (const unsigned char lane : lanes) {
            lines += lane;
        }
    }
    for (; at < count; ++at) {
        lines += bytes[at] == '\n' ? 1 : 0;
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
