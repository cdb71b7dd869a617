// sin(direction · π/180) of a wind direction given in degrees.
#pragma once

#include <array>
#include <cmath>

#include "analysis/double_maths.h"

namespace vivezeru5 {

inline constexpr double kDegreesToRadians = 0.017453292519943295;

// Wind directions are given in whole degrees or in tenths. The sines of the
// tenths from 0 to 360° are computed once per process, each with the very
// argument a direct call makes for that direction, so a direction found in
// the table gets the same bits as any other call would.
class DirectionSines {
public:
    // The table, built on first use and never changed after.
    static const DirectionSines& table();

    double operator()(float direction) const {
        // No negative direction, −0 among them, nor a NaN passes.
        if (!std::signbit(direction) && direction <= kLargestTabulated) {
            const int tenths = static_cast<int>(direction * 10.0 + 0.5);
            // The float a reader gives for a direction written with one decimal.
            const float tabulated = static_cast<float>(tenths) / 10.0f;
            if (tabulated == direction) {
                return sines_[static_cast<std::size_t>(tenths)];
            }
        }
        return direct(direction);
    }

    static double direct(float direction) { return maths::sin(direction * kDegreesToRadians); }

private:
    static constexpr int kTenths = 3601;  // 0.0 to 360.0 degrees
    static constexpr float kLargestTabulated = 360.0f;

    DirectionSines();

    std::array<double, kTenths> sines_{};
};

}  // namespace vivezeru5
