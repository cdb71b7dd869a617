// The colour scale of a map of one value: the range of the values drawn cut
// into equal classes, each a colour of a sequential palette that stays
// readable to people with the common colour-vision deficiencies and in grey.
#pragma once

#include <string>
#include <vector>

namespace vivezeru5::map {

class ColourScale {
public:
    static constexpr int kClasses = 8;

    // A scale over the values given (those that are no number passed over);
    // a single value or none gives one class about it.
    explicit ColourScale(const std::vector<double>& values);

    // The class of `value`, 0 to kClasses - 1 (values beyond the range in the end classes).
    int classOf(double value) const;

    // "#rrggbb" of a class.
    static const char* colourOf(int classIndex);

    // The bounds of a class.
    double lowerBound(int classIndex) const { return low_ + classIndex * step_; }
    double upperBound(int classIndex) const { return low_ + (classIndex + 1) * step_; }

private:
    double low_ = 0;
    double step_ = 1;
};

// A bound as the legend writes it: as few decimals as the class width needs.
std::string boundText(double value, double classWidth);

}  // namespace vivezeru5::map
