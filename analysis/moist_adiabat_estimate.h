// A first guess of where the moist-adiabat search will end, so that the
// search can try the two trials around it first (and, where those do not
// decide, walk towards it without waiting for each verdict in turn). The
// guess changes how fast the search is, never what it returns.
#pragma once

#include <array>

namespace vivezeru5 {

// Index of the lower grid point and the fraction towards the next one, for a
// position measured in grid spacings from the first point.
struct AxisPosition {
    int lower;
    double fraction;
};

// Held inside the axis of `count` points; a position that is not a number
// goes to the first point.
inline AxisPosition heldOnAxis(double position, int count) {
    if (!(position > 0)) {
        return {0, 0};
    }
    if (!(position < count - 1)) {
        return {count - 2, 1};
    }
    const int lower = static_cast<int>(position);
    return {lower, position - lower};
}

// Temperature (K) of the moist adiabat of equivalent potential temperature
// `thetaE` (K) where (1000/p)^0.286 is `exner`: the root of
// θE·exp(−2.6518986·ws(T, p)/T) = T·exner without any float rounding,
// interpolated bilinearly in a table over exner 0.97 to 3.75 (about 1100 to
// 10 hPa) and θE 200 to 440 K. Within 0.06 K of the search's result in
// nearly every search of a real sounding; inputs outside it are held at its edge, and an input that
// is not a number gives a number all the same.
double estimateMoistAdiabatKelvin(double exner, float thetaE);

// The same estimate along one θE, for a sounding's many searches: the table's
// column at θE is interpolated once, so that kelvinAt(exner) needs only the
// interpolation between its rows. kelvinAt(exner) is
// estimateMoistAdiabatKelvin(exner, thetaE), bit for bit.
class MoistAdiabatEstimate {
public:
    static constexpr int kRows = 65;  // exner, evenly spaced
    static constexpr double kFirstExner = 0.97;
    static constexpr double kLastExner = 3.75;
    static constexpr double kExnerSpacing = (kLastExner - kFirstExner) / (kRows - 1);

    explicit MoistAdiabatEstimate(float thetaE);

    double kelvinAt(double exner) const {
        const AxisPosition row = heldOnAxis((exner - kFirstExner) * (1 / kExnerSpacing), kRows);
        const double lowerRow = column_[static_cast<std::size_t>(row.lower)];
        return lowerRow + row.fraction * (column_[static_cast<std::size_t>(row.lower + 1)] - lowerRow);
    }

private:
    std::array<double, kRows> column_;  // the table's rows interpolated at θE
};

}  // namespace vivezeru5
