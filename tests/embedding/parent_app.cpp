// Reads one file through the companion's C API: its format and station count.
#include <cstdio>

#include <vivezeru5/vivezeru5_reading.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    vivezeru5_reading* reading = vivezeru5_read(argv[1], 0, 0);
    const int status = vivezeru5_reading_status(reading);
    std::printf("%s, %s, %lld stations\n", vivezeru5_status_text(status),
                vivezeru5_format_name(vivezeru5_reading_format(reading)),
                static_cast<long long>(vivezeru5_reading_stations_read(reading)));
    vivezeru5_reading_free(reading);
    return status == VIVEZERU5_READ ? 0 : 1;
}
