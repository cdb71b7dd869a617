// The readers behind readers.h, each giving the number of floats of the
// block it returns in `floats` (0 for null).
#pragma once

#include <string>

namespace vivezeru5::straightforward {

float* readType5Analysed(const char* path, std::string* progress, long long& floats);
float* readType5Plain(const char* path, long long& floats);
float* readCharacteristicLevels(const char* path, std::string* progress, long long& floats);
float* readSurface(const char* path, long long& floats);

}  // namespace vivezeru5::straightforward
