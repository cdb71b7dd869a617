#include "skewt/skewt_options.h"

#include <string_view>

namespace vivezeru5::skewt {
namespace {

struct ParcelName {
    std::string_view name;
    DrawnParcel parcel;
};
constexpr ParcelName kParcelNames[] = {{"mu", DrawnParcel::most_unstable},
                                       {"ml", DrawnParcel::mixed_layer},
                                       {"sb", DrawnParcel::surface_based},
                                       {"method", DrawnParcel::method}};

}  // namespace

bool takeSkewTOption(const cli::ParsedOption& option, SkewTOptions& options, std::string& error) {
    if (option.name != kParcelOption.syntax.longName) {
        return false;
    }
    error.clear();
    const std::string_view value = option.value ? *option.value : std::string_view();
    for (const ParcelName& named : kParcelNames) {
        if (value == named.name) {
            options.parcel = named.parcel;
            return true;
        }
    }
    error = option.spelled + " needs sb, ml, mu or method";
    return true;
}

}  // namespace vivezeru5::skewt
