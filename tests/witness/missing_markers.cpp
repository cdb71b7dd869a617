// The flags of values formed from missing levels, checked without expected
// values. The analysis never tests -9999: it computes with it as a number. So
// a derived value that changes when every missing marker is written -9998
// instead (and every missing height 9998) was formed from a missing value,
// and must carry missing_level. With those flags, no derived value shown as a
// number lies outside what air gives (heights -50 to 2,500 dam, CAPE >= 0,
// CIN >= -1,500 J/kg, LCL and LFC temperatures above -100 °C), unless the
// sounding without the values removed gives as extreme a value: then the
// profile itself is that extreme, which the run counts and shows.
//
// Checked on generated ragged soundings of both analysing formats, and on
// the real soundings as they are and with each kind of value removed at each
// level and at every level from each one up. The real soundings as they are
// carry missing_level exactly where kRealMissingLevels says. --real-as-is
// checks the real soundings as they are only, without the removals (most of
// the run's time), for a build that runs under an emulator.
//
//   vivezeru5_missing_markers --stations N [--real DIR | --real-as-is DIR]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generated_files.h"
#include "vivezeru5/vivezeru5.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace {

using vivezeru5::bench::GeneratedFormat;
using vivezeru5::bench::GenerationOptions;

constexpr int kSlots = VIVEZERU5_DERIVED_COUNT;

// One file as the library read it: the derived values and outcomes of each station.
struct Station {
    int id = 0;
    std::array<float, kSlots> values{};
    std::array<int, kSlots> outcomes{};
};

std::vector<Station> readStations(const std::string& text, int format) {
    std::vector<Station> stations;
    vivezeru5_reading* reading = vivezeru5_read_buffer(text.data(), text.size(), format, 0);
    if (reading == nullptr) {
        return stations;
    }
    size_t length = 0;
    const float* block = vivezeru5_reading_block(reading, &length);
    size_t count = 0;
    if (block != nullptr) {
        vivezeru5_block_stations(block, length, format, nullptr, 0, &count);
        std::vector<vivezeru5_station_view> views(count);
        vivezeru5_block_stations(block, length, format, views.data(), views.size(), &count);
        for (size_t s = 0; s < views.size(); ++s) {
            Station station;
            station.id = static_cast<int>(block[views[s].start]);
            if (views[s].derived != 0) {
                std::copy_n(block + views[s].derived, kSlots, station.values.begin());
            }
            vivezeru5_reading_outcomes(reading, s, station.outcomes.data());
            stations.push_back(station);
        }
    }
    vivezeru5_reading_free(reading);
    return stations;
}

bool sameValue(float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

// What air gives, for the values that have a bound.
bool plausible(int slot, float value) {
    switch (slot) {
        case VIVEZERU5_FREEZING_HEIGHT:
        case VIVEZERU5_LCL_HEIGHT:
        case VIVEZERU5_LFC_HEIGHT:
            return value >= -50 && value <= 2500;
        case VIVEZERU5_CAPE:
            return value >= 0;
        case VIVEZERU5_CIN:
            return value >= -1500;
        case VIVEZERU5_LCL_TEMPERATURE:
        case VIVEZERU5_LFC_TEMPERATURE:
            return value > -100;
        default:
            return !std::isnan(value);
    }
}

std::string slotKey(int slot) {
    vivezeru5_value_name name{};
    vivezeru5_get_value_name(VIVEZERU5_DERIVED_VALUES, slot, &name);
    return name.key;
}

class Findings {
public:
    void fail(const std::string& where, const std::string& what) {
        if (++failures_ <= 40) {
            std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
        }
    }

    // Checks the file written with -9999 against the same file with -9998,
    // and the values it shows as numbers against what air gives and against
    // `complete`, the same soundings without the values removed.
    void compare(const std::string& where, const std::vector<Station>& marked, const std::vector<Station>& remarked,
                 const std::vector<Station>& complete) {
        if (marked.size() != remarked.size() || marked.size() != complete.size()) {
            fail(where, "the two markings read as different station counts");
            return;
        }
        for (std::size_t s = 0; s < marked.size(); ++s) {
            ++stations_;
            for (int slot = 0; slot < kSlots; ++slot) {
                const float value = marked[s].values[slot];
                const int outcome = marked[s].outcomes[slot];
                char text[200];
                if (!sameValue(value, remarked[s].values[slot])) {
                    ++changed_;
                    if (outcome != VIVEZERU5_MISSING_LEVEL) {
                        std::snprintf(text, sizeof text, "station %d (%zu): %s %.9g -> %.9g with -9998, flag \"%s\"",
                                      marked[s].id, s, slotKey(slot).c_str(), value, remarked[s].values[slot],
                                      vivezeru5_outcome_flag(outcome));
                        fail(where, text);
                    }
                }
                if (outcome == VIVEZERU5_MISSING_LEVEL) {
                    ++flagged_;
                }
                if (!vivezeru5_outcome_meaningless(outcome) && !plausible(slot, value)) {
                    std::snprintf(text, sizeof text, "station %d (%zu): %s %.9g shown as a number, flag \"%s\"",
                                  marked[s].id, s, slotKey(slot).c_str(), value, vivezeru5_outcome_flag(outcome));
                    if (plausible(slot, complete[s].values[slot])) {
                        fail(where, text);
                    } else if (++extreme_ <= 10) {
                        std::printf("as extreme without the removals: %s: %s\n", where.c_str(), text);
                    }
                }
            }
        }
    }

    int report(const char* what) const {
        std::printf(
            "%s: %zu stations, %zu values changed with the other marker, %zu flagged missing_level, "
            "%zu values as extreme without the removals, %zu findings\n",
            what, stations_, changed_, flagged_, extreme_, failures_);
        return failures_ == 0 ? 0 : 1;
    }

    std::size_t failures() const { return failures_; }

private:
    std::size_t stations_ = 0, changed_ = 0, flagged_ = 0, extreme_ = 0, failures_ = 0;
};

// ---- Generated ragged soundings ----------------------------------------

std::string generatedText(GeneratedFormat format, std::uint32_t seed, std::size_t stations, long missingValue,
                          long missingHeight, double share, bool ragged = true) {
    GenerationOptions options;
    options.seed = seed;
    options.ragged = ragged;
    options.missingShare = share;
    options.missingValue = missingValue;
    options.missingHeight = missingHeight;
    const std::string path = vivezeru5::bench::scratchPath("ragged.txt");
    vivezeru5::bench::generateFileOfSize(format, SIZE_MAX, path, stations, options);
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return text;
}

void checkGenerated(std::size_t stations, Findings& findings) {
    constexpr std::size_t kChunk = 2000;
    const std::pair<GeneratedFormat, int> formats[] = {{GeneratedFormat::Type5, VIVEZERU5_FORMAT_TYPE5},
                                                       {GeneratedFormat::Rozedu, VIVEZERU5_FORMAT_ROZEDU}};
    for (const auto& [generated, format] : formats) {
        for (std::size_t done = 0, chunk = 0; done < stations; done += kChunk, ++chunk) {
            const std::size_t count = std::min(kChunk, stations - done);
            const auto seed = static_cast<std::uint32_t>(28000 + chunk);
            const double share = chunk % 2 == 0 ? 0.0 : 0.02;  // some soundings lose values of every kind too
            const std::string where = std::string(vivezeru5_format_name(format)) + " seed " + std::to_string(seed);
            findings.compare(where, readStations(generatedText(generated, seed, count, -9999, 9999, share), format),
                             readStations(generatedText(generated, seed, count, -9998, 9998, share), format),
                             readStations(generatedText(generated, seed, count, -9999, 9999, share, false), format));
        }
    }
}

// ---- Real soundings -----------------------------------------------------

// A value of one level: pressure, height, temperature, dew point, wind direction, speed.
enum Column { kPressure, kHeight, kTemperature, kDewPoint, kDirection, kSpeed, kColumns };

// A sounding file as lines of words, with where each level's values stand.
struct SoundingText {
    int format = 0;
    std::vector<std::vector<std::string>> lines;
    std::vector<std::size_t> levelLines;              // the line of each level, in file order
    std::vector<std::size_t> stationOf;               // the station of each level
    std::vector<std::array<char, kColumns>> written;  // of each level value: 'v' a value, 'm' -9999, 'h' 9999
};

std::size_t wordOf(int format, int column) {
    return format == VIVEZERU5_FORMAT_ROZEDU && column >= kHeight ? column + 1 : column;  // after the level index
}

char writtenAs(const std::string& word) {
    const double value = std::stod(word);
    return value == -9999 ? 'm' : value == 9999 ? 'h' : 'v';
}

SoundingText parseSounding(const std::string& text, int format) {
    SoundingText sounding;
    sounding.format = format;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        sounding.lines.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    std::size_t line = format == VIVEZERU5_FORMAT_ROZEDU ? 0 : 2;
    while (line < sounding.lines.size() && sounding.lines[line].size() == 5) {
        const std::string& count = sounding.lines[line][4];
        const std::size_t levels = format == VIVEZERU5_FORMAT_ROZEDU ? std::stoul(count) : std::stoul(count) / 6;
        for (std::size_t l = 1; l <= levels; ++l) {
            const std::vector<std::string>& words = sounding.lines[line + l];
            std::array<char, kColumns> written{};
            for (int column = 0; column < kColumns; ++column) {
                written[column] = writtenAs(words.at(wordOf(format, column)));
            }
            sounding.levelLines.push_back(line + l);
            sounding.stationOf.push_back(sounding.stationOf.empty() && l == 1 ? 0
                                                                              : sounding.stationOf.back() + (l == 1));
            sounding.written.push_back(written);
        }
        line += levels + 1;
    }
    return sounding;
}

// A removal: `column` written missing at the level `level` (counted over the
// whole file), or at every level of its station from it up.
struct Removal {
    int column;
    std::size_t level;
    bool upward;
};

// The file with the removal and every missing value it had written with the markers given.
std::string withMarkers(const SoundingText& sounding, const Removal* removal, const char* value, const char* height) {
    std::vector<std::vector<std::string>> lines = sounding.lines;
    for (std::size_t l = 0; l < sounding.levelLines.size(); ++l) {
        std::vector<std::string>& words = lines[sounding.levelLines[l]];
        for (int column = 0; column < kColumns; ++column) {
            const bool removed = removal != nullptr && removal->column == column &&
                                 (l == removal->level || (removal->upward && l > removal->level &&
                                                          sounding.stationOf[l] == sounding.stationOf[removal->level]));
            const char written = sounding.written[l][column];
            if (removed || written == 'm' || (column == kHeight && written == 'h')) {
                words[wordOf(sounding.format, column)] = column == kHeight && written != 'm' ? height : value;
            }
        }
    }
    std::string text;
    for (const auto& words : lines) {
        for (std::size_t w = 0; w < words.size(); ++w) {
            text += (w == 0 ? "" : " ") + words[w];
        }
        text += '\n';
    }
    return text;
}

void compareMarkings(const std::string& where, const SoundingText& sounding, const Removal* removal,
                     const std::vector<Station>& complete, Findings& findings) {
    findings.compare(where, readStations(withMarkers(sounding, removal, "-9999", "9999"), sounding.format),
                     readStations(withMarkers(sounding, removal, "-9998", "9998"), sounding.format), complete);
}

// The real soundings as they are carry missing_level on these values only,
// by station id: those formed from a standard level the sounding lacks
// (Flagstaff and Denver stand above 850 hPa, where the surface also keeps K,
// total totals and SWEAT from being formed; Jackson has no 500 hPa level),
// and, in the integer file, Santarém's CIN, whose first layer starts from its
// surface height, missing (9999) and taken as 0.
const std::map<std::pair<int, int>, std::set<int>> kRealMissingLevels = {
    {{VIVEZERU5_FORMAT_TYPE5, 72376}, {VIVEZERU5_SHOWALTER_INDEX}},
    {{VIVEZERU5_FORMAT_ROZEDU, 72376}, {VIVEZERU5_SHOWALTER_INDEX}},
    {{VIVEZERU5_FORMAT_TYPE5, 72469}, {VIVEZERU5_SHOWALTER_INDEX}},
    {{VIVEZERU5_FORMAT_ROZEDU, 72469}, {VIVEZERU5_SHOWALTER_INDEX}},
    {{VIVEZERU5_FORMAT_TYPE5, 72235},
     {VIVEZERU5_K_INDEX, VIVEZERU5_TOTAL_TOTALS, VIVEZERU5_SWEAT_INDEX, VIVEZERU5_SHOWALTER_INDEX,
      VIVEZERU5_LIFTED_INDEX}},
    {{VIVEZERU5_FORMAT_ROZEDU, 72235},
     {VIVEZERU5_K_INDEX, VIVEZERU5_TOTAL_TOTALS, VIVEZERU5_SWEAT_INDEX, VIVEZERU5_SHOWALTER_INDEX,
      VIVEZERU5_LIFTED_INDEX}},
    {{VIVEZERU5_FORMAT_TYPE5, 82244}, {VIVEZERU5_CIN}},
};

void checkRealAsItIs(const std::string& where, const std::string& text, int format, Findings& findings) {
    for (const Station& station : readStations(text, format)) {
        const auto expected = kRealMissingLevels.find({format, station.id});
        for (int slot = 0; slot < kSlots; ++slot) {
            const bool listed = expected != kRealMissingLevels.end() && expected->second.count(slot) != 0;
            if ((station.outcomes[slot] == VIVEZERU5_MISSING_LEVEL) != listed) {
                findings.fail(where, "station " + std::to_string(station.id) + ": " + slotKey(slot) +
                                         (listed ? " lacks" : " carries") + " missing_level");
            }
        }
    }
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void checkReal(const std::filesystem::path& real, bool removals, Findings& findings) {
    const std::pair<const char*, int> folders[] = {{"type5_int", VIVEZERU5_FORMAT_TYPE5},
                                                   {"rozedu", VIVEZERU5_FORMAT_ROZEDU}};
    for (const auto& [folder, format] : folders) {
        std::vector<std::filesystem::path> files = {real / (std::string(folder) + ".txt"),
                                                    real / "filled" / (std::string(folder) + ".txt")};
        for (const auto& entry : std::filesystem::directory_iterator(real / folder)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string where = path.lexically_relative(real).string();
            const std::string text = readText(path);
            checkRealAsItIs(where, text, format, findings);
            const SoundingText sounding = parseSounding(text, format);
            const std::vector<Station> complete = readStations(text, format);
            compareMarkings(where, sounding, nullptr, complete, findings);
            if (!removals || path.parent_path().filename() != folder) {
                continue;  // the removals on the files of one sounding each
            }
            for (int column = 0; column < kColumns; ++column) {
                for (std::size_t level = 0; level < sounding.levelLines.size(); ++level) {
                    for (const bool upward : {false, true}) {
                        const Removal removal{column, level, upward};
                        compareMarkings(where + " removing column " + std::to_string(column) + " at level " +
                                            std::to_string(level) + (upward ? " and up" : ""),
                                        sounding, &removal, complete, findings);
                    }
                }
            }
        }
        // The soundings without heights, as they are.
        const std::filesystem::path peer = real / "peer" / (std::string(folder) + ".txt");
        const std::string text = readText(peer);
        compareMarkings(peer.lexically_relative(real).string(), parseSounding(text, format), nullptr,
                        readStations(text, format), findings);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t stations = 2000;
    std::string real;
    bool removals = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--stations") == 0) {
            stations = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--real") == 0 || std::strcmp(argv[i], "--real-as-is") == 0) {
            real = argv[i + 1];
            removals = std::strcmp(argv[i], "--real") == 0;
        } else {
            std::fprintf(stderr, "usage: vivezeru5_missing_markers --stations N [--real DIR | --real-as-is DIR]\n");
            return 2;
        }
    }
    Findings generated;
    checkGenerated(stations, generated);
    int status = generated.report("generated ragged soundings");
    if (!real.empty()) {
        Findings findings;
        checkReal(real, removals, findings);
        status |= findings.report(removals ? "real soundings" : "real soundings as they are");
    }
    return status;
}
