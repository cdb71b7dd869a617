// Opening a data file as the readers do: in text mode, past a UTF-8
// byte-order mark (EF BB BF) when the file starts with one.
#pragma once

#include <cstdio>

namespace vivezeru5::straightforward {

inline std::FILE* openDataFile(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (file != nullptr) {
        unsigned char start[3] = {0, 0, 0};
        const std::size_t got = std::fread(start, 1, 3, file);
        if (got != 3 || start[0] != 0xEF || start[1] != 0xBB || start[2] != 0xBF) {
            std::rewind(file);
        }
    }
    return file;
}

}  // namespace vivezeru5::straightforward
