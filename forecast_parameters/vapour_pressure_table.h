// Bolton's saturation vapour pressure over water (eq. 10) as a table built by
// the compiler: every level and every step of a parcel needs es, and a table
// lookup is cheaper than an exp. moist_thermodynamics.cpp reads it through
// kVapourPressureTable.holds(t) and .at(t); the formula itself stays there.
#pragma once

#include <array>
#include <cstddef>

#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {

// exp(x) for the table, evaluated by the compiler: x = n ln 2 + r with
// |r| <= ln 2 / 2 (ln 2 in two parts, so that n ln 2 is exact to 1e-19),
// e^r by its Taylor series to the last bit, times 2^n.
constexpr double compileTimeExp(double x) {
    constexpr double kLn2High = 0.693147180369123816490, kLn2Low = 1.90821492927058770002e-10;
    const int n = static_cast<int>(x / (kLn2High + kLn2Low) + (x >= 0.0 ? 0.5 : -0.5));
    const double r = (x - n * kLn2High) - n * kLn2Low;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k <= 25; ++k) {
        term *= r / k;
        sum += term;
    }
    for (int i = 0; i < n; ++i) {
        sum *= 2.0;
    }
    for (int i = 0; i > n; --i) {
        sum *= 0.5;
    }
    return sum;
}

// Eq. 10 tabulated with its slope every half kelvin from −160 to 80 °C;
// between the nodes the cubic Hermite interpolant, whose relative error
// (h⁴/384 times the fourth derivative over es) is below 2e-5 at −160 °C,
// 1e-7 from −90 °C up and 3e-9 from −10 °C up.
class VapourPressureTable {
public:
    static constexpr double kLowestC = -160.0;
    static constexpr double kNodesPerK = 2.0;
    static constexpr std::size_t kNodes = 481;

    constexpr VapourPressureTable() : cubic_{} {
        std::array<double, kNodes> value{}, slope{};
        for (std::size_t k = 0; k < kNodes; ++k) {
            const double celsius = kLowestC + static_cast<double>(k) / kNodesPerK;
            const double shifted = celsius + kBoltonVapourOffsetC;
            value[k] = kBoltonVapourScaleHpa * compileTimeExp(kBoltonVapourSlope * celsius / shifted);
            slope[k] = value[k] * kBoltonVapourSlope * kBoltonVapourOffsetC / (shifted * shifted) / kNodesPerK;
        }
        // Each interval's cubic in s = the fraction of the interval: es = c0 +
        // s (c1 + s (c2 + s c3)), from the values y and slopes m (per
        // interval) at its ends: c0 = y0, c1 = m0, c2 = 3 (y1 − y0) − 2 m0 −
        // m1, c3 = 2 (y0 − y1) + m0 + m1.
        for (std::size_t k = 0; k + 1 < kNodes; ++k) {
            cubic_[k] = {value[k], slope[k], 3.0 * (value[k + 1] - value[k]) - 2.0 * slope[k] - slope[k + 1],
                         2.0 * (value[k] - value[k + 1]) + slope[k] + slope[k + 1]};
        }
    }

    // Whether `celsius` lies within the table (NaN does not).
    static constexpr bool holds(double celsius) {
        const double position = positionOf(celsius);
        return position >= 0.0 && position < static_cast<double>(kNodes - 1);
    }

    // es (hPa) at `celsius`, which the table holds.
    constexpr double at(double celsius) const {
        const double position = positionOf(celsius);
        // Through a signed integer: the one-instruction conversion.
        const auto node = static_cast<long>(position);
        const auto k = static_cast<std::size_t>(node);
        const double s = position - static_cast<double>(node);
        const std::array<double, 4>& c = cubic_[k];
        return c[0] + s * (c[1] + s * (c[2] + s * c[3]));
    }

private:
    static constexpr double positionOf(double celsius) { return (celsius - kLowestC) * kNodesPerK; }

    std::array<std::array<double, 4>, kNodes - 1> cubic_;
};

inline constexpr VapourPressureTable kVapourPressureTable{};

}  // namespace vivezeru5::forecast_parameters
