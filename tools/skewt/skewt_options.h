// What the skewt command's own options mean (their spelling is in the
// command table).
#pragma once

#include <string>

#include "command_line/option_parser.h"

namespace vivezeru5::skewt {

// The parcel whose LCL, LFC and EL are marked and whose CAPE and CIN are shaded.
enum class DrawnParcel { most_unstable, mixed_layer, surface_based, method };

struct SkewTOptions {
    DrawnParcel parcel = DrawnParcel::most_unstable;
};

// Takes `option` into `options` when it is one of skewt's and returns true;
// `error` is then the usage message when its value is wrong.
bool takeSkewTOption(const cli::ParsedOption& option, SkewTOptions& options, std::string& error);

}  // namespace vivezeru5::skewt
