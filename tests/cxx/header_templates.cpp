// Every template of vivezeru5.hpp instantiated, so that a compiler checks
// the header's code whole under a consumer's warnings; compiled, not run.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <vivezeru5/vivezeru5.hpp>

int main() {
    std::error_code error;
    const vivezeru5::Reading reading = vivezeru5::Reading::open("sounding.txt", std::nullopt, error);
    for (auto it = reading.stations().begin(); it != reading.stations().end(); ++it) {
        for (auto level = (*it).levels().begin(); level != (*it).levels().end(); ++level) {
            (void)(*level).pressure;
        }
        (void)(*it).derived(vivezeru5::DerivedSlot::cape);
        (void)(*it).parcel_index(vivezeru5::ParcelIndex::lifted_index);
        (void)(*it).value("lat");
        (void)(*it).parcel_celsius(500.0);
    }
    const std::vector<char> bytes;
    const std::string text;
    std::istringstream in(text);
    const auto progress = [](std::string_view line) { (void)line; };
    const auto each = [](const vivezeru5::StationNews& news) { (void)news.station().id(); };
    (void)vivezeru5::Reading::from_bytes(bytes, std::nullopt, error);
    (void)vivezeru5::Reading::from_bytes(text, std::nullopt, progress);
    (void)vivezeru5::Reading::open("sounding.txt", std::nullopt, progress);
    (void)vivezeru5::Reading::open("sounding.txt", std::nullopt, progress, error);
    (void)vivezeru5::Reading::from_bytes(bytes, std::nullopt, progress, error);
    (void)vivezeru5::Reading::from_stream(in, std::nullopt, progress, error);
    (void)vivezeru5::Reading::from_stream(in, std::nullopt, error);
    (void)vivezeru5::Reading::from_stream(stdin, std::nullopt, progress);
    (void)vivezeru5::Reading::station_by_station("sounding.txt", each, {}, error);
    (void)vivezeru5::Reading::station_by_station(in, each, {}, error);
    (void)vivezeru5::recognise_bytes(bytes);
    (void)vivezeru5::recognise_stream(in);
    for (const vivezeru5::FileReading& file : vivezeru5::read_directory(".", error)) {
        (void)file.reading.time();
    }
    // Every loop the docs write, clean under clang's -Wrange-loop-analysis:
    // stations by any binding, levels and folders by value or forwarding.
    for (auto station : reading.stations()) {
        (void)station.id();
    }
    for (auto& station : reading.stations()) {
        (void)station.id();
    }
    for (const auto& station : reading.stations()) {
        (void)station.id();
    }
    for (const vivezeru5::Station& station : reading.stations()) {
        for (const vivezeru5::Level level : station.levels()) {
            (void)level.pressure;
        }
        for (auto&& level : station.levels()) {
            (void)level.pressure;
        }
    }
    for (const vivezeru5::FileReading file : vivezeru5::read_directory(".", error)) {
        (void)file.reading.time();
    }
    for (auto&& file : vivezeru5::read_directory(".", error)) {
        (void)file.reading.time();
    }
    (void)reading.reason();
    (void)reading.unread();
    (void)reading.outcomes(0);
    (void)vivezeru5::walk_block(reading.block(), vivezeru5::Format::type5);
}
