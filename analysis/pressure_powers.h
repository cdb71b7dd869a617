// Functions of the pressure that the analysis forms at most of its
// pressures: the factors (1000 / p)^e of the potential temperatures, for the
// two exponents of the parcel analysis, and ln(p / 1000) of the
// interpolations in ln p. Most pressures a station file gives, and every
// pressure the refinement scans try, are whole hPa; their values are
// computed once per process, each with the same call as any other pressure,
// and looked up inline.
#pragma once

#include <array>

#include "analysis/constants.h"
#include "analysis/double_maths.h"

namespace vivezeru5 {

// A function of the pressure at the whole hPa from 1 to 1100, each entry
// computed with the very call the function makes at that pressure.
class WholePressureTable {
public:
    template <typename Function>
    explicit WholePressureTable(Function function) {
        for (int hectopascals = 1; hectopascals < kCount; ++hectopascals) {
            values_[static_cast<std::size_t>(hectopascals)] = function(static_cast<float>(hectopascals));
        }
    }

    // The entry of `pressure`, or `function(pressure)` when it is no whole
    // hPa of the table.
    template <typename Function>
    double at(float pressure, Function function) const {
        if (pressure >= 1 && pressure < kCount) {
            const int hectopascals = static_cast<int>(pressure);
            if (static_cast<float>(hectopascals) == pressure) {
                return values_[static_cast<std::size_t>(hectopascals)];
            }
        }
        return function(pressure);
    }

private:
    static constexpr int kCount = 1101;  // 0 to 1100 hPa; 0 is never looked up
    std::array<double, kCount> values_{};
};

inline double directPotentialTemperatureFactor(float pressure) {
    return maths::pow(1000.0 / pressure, kPotentialTemperatureExponent);
}

inline double directMoistAdiabatFactor(float pressure) {
    return maths::pow(1000.0 / pressure, kEquivalentPotentialTemperatureExponent);
}

inline double directLogPressureRatio(float pressure) { return maths::log(pressure / 1000.0); }

// (1000 / p)^0.288, the factor of the potential temperatures of the LCL and
// of the energy terms.
inline double potentialTemperatureFactor(float pressure) {
    static const WholePressureTable whole(directPotentialTemperatureFactor);
    return whole.at(pressure, directPotentialTemperatureFactor);
}

// (1000 / p)^0.286, the factor of the parcel's moist adiabat.
inline double moistAdiabatFactor(float pressure) {
    static const WholePressureTable whole(directMoistAdiabatFactor);
    return whole.at(pressure, directMoistAdiabatFactor);
}

// ln(p / 1000), in double.
inline double logPressureRatio(float pressure) {
    static const WholePressureTable whole(directLogPressureRatio);
    return whole.at(pressure, directLogPressureRatio);
}

}  // namespace vivezeru5
