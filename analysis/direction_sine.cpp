#include "analysis/direction_sine.h"

namespace vivezeru5 {

DirectionSines::DirectionSines() {
    for (int tenths = 0; tenths < kTenths; ++tenths) {
        sines_[static_cast<std::size_t>(tenths)] = direct(static_cast<float>(tenths) / 10.0f);
    }
}

const DirectionSines& DirectionSines::table() {
    static const DirectionSines sines;
    return sines;
}

}  // namespace vivezeru5
