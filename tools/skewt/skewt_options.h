// The skewt command's own options: their spelling and help (which the
// command table lists for the parser, the help and the manual page) and what
// they mean.
#pragma once

#include <string>

#include "command_line/option_doc.h"
#include "command_line/option_parser.h"

namespace vivezeru5::skewt {

// The option, as the help and the manual say it.
inline constexpr cli::OptionDoc kParcelOption{
    .syntax = {'\0', "parcel", true},
    .valueName = "PARCEL",
    .help =
        "skewt: the parcel whose LCL, LFC and EL are marked and whose CAPE and CIN are shaded: mu (the "
        "most-unstable parcel, the default), ml (mixed-layer) or sb (surface-based) of the forecasters' "
        "parameters, or method (the surface parcel of the derived values)"};

// The parcel whose LCL, LFC and EL are marked and whose CAPE and CIN are shaded.
enum class DrawnParcel { most_unstable, mixed_layer, surface_based, method };

struct SkewTOptions {
    DrawnParcel parcel = DrawnParcel::most_unstable;
};

// Takes `option` into `options` when it is one of skewt's and returns true;
// `error` is then the usage message when its value is wrong.
bool takeSkewTOption(const cli::ParsedOption& option, SkewTOptions& options, std::string& error);

}  // namespace vivezeru5::skewt
