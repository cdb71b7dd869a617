// The options every command of the tool understands alike: their spelling
// and what their values mean.
#pragma once

#include <optional>
#include <string>

#include "file_formats.h"
#include "option_parser.h"
#include "station_choice.h"

namespace vivezeru5::cli {

inline constexpr OptionSpec kFormatOption{'f', "format", true};
inline constexpr OptionSpec kStationOption{'s', "station", true};
inline constexpr OptionSpec kSoundingOption{'\0', "sounding", true};
inline constexpr OptionSpec kOutputOption{'o', "output", true};
inline constexpr OptionSpec kHelpOption{'h', "help", false};

struct SharedOptions {
    std::optional<FileFormat> format;  // none: recognise the file
    StationChoice choice;
    std::optional<std::string> output;
    bool help = false;
};

// Takes `option` into `shared` when it is one of the shared options and
// returns true; `error` is then the usage message when its value is wrong.
bool takeSharedOption(const ParsedOption& option, SharedOptions& shared, std::string& error);

}  // namespace vivezeru5::cli
