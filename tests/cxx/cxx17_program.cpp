// A C++17 program built on vivezeru5.hpp with the strictest warnings a
// consumer may use, as errors: linking vivezeru5::cxx leaves it C++17.
#include <cstdio>
#include <string>
#include <system_error>

#include <vivezeru5/vivezeru5.hpp>

#if !defined(_MSC_VER)
static_assert(__cplusplus == 201703L, "vivezeru5::cxx raised the program's C++ standard");
#endif

// Valid C++17 that C++20 refuses (u8 literals became char8_t).
const char* const kDegrees = u8"\u00b0C";

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    std::error_code error;
    const vivezeru5::Reading reading = vivezeru5::Reading::open(argv[1], std::nullopt, error);
    if (!reading) {
        std::printf("%s: %s\n", error.message().c_str(), reading.reason().c_str());
        return 1;
    }
    std::size_t levels = 0;
    for (auto it = reading.stations().begin(); it != reading.stations().end(); ++it) {
        for (auto level = (*it).levels().begin(); level != (*it).levels().end(); ++level) {
            ++levels;
        }
    }
    const vivezeru5::Station first = reading.stations().front();
    const auto temperature = first.levels().front().temperature;
    std::printf("%s: %zu stations, %zu levels", std::string(vivezeru5::format_name(*reading.format())).c_str(),
                reading.stations().size(), levels);
    if (const auto time = reading.time()) {
        std::printf(", %04d-%02d-%02d %02dh", time->year, time->month, time->day, time->hour);
    }
    if (temperature) {
        std::printf(", first %.1f %s", static_cast<double>(*temperature), kDegrees);
    }
    std::printf("\n");
}
