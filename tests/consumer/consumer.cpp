// Built against the installed package with every warning an error: the C++
// layer's header must compile cleanly in a consumer's strictest settings.
#include <cstdio>
#include <vivezeru5/vivezeru5.hpp>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    std::error_code error;
    const vivezeru5::Reading reading = vivezeru5::Reading::open(argv[1], std::nullopt, error);
    std::size_t levels = 0;
    for (const vivezeru5::Station& station : reading.stations()) {
        for (const vivezeru5::Level& level : station.levels()) {
            levels += level.pressure ? 1u : 0u;
        }
    }
    std::printf("%s: %zu levels\n", error ? error.message().c_str() : "read", levels);
    return error ? 1 : 0;
}
