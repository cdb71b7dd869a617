// The points at which a lift looks at the parcel's buoyancy: every level of
// the thermodynamic profile above the start, up to three extra pressures
// (the condensation level, 500 hPa, 3 km above ground), and points between
// them so that no step is longer than kLargestPathStep in ln p.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters::lift {

// The largest step (in ln p) between two points of the path: where
// buoyancy is looked at for a change of sign.
constexpr double kLargestPathStep = 0.2;

struct PathPoint {
    double logPressure;
    std::size_t level;    // the level at the point, or the levels' count between levels
    std::size_t segment;  // the segment [segment, segment + 1] holding the point
};

// The points above `startLog` down to `endLog`, in order of falling ln p.
class PathPoints {
public:
    PathPoints(const ThermodynamicLevels& levels, double startLog, double endLog, std::array<double, 3> extras)
        : levels_(levels), extras_(extras), current_(startLog), endLog_(endLog) {
        for (double& extra : extras_) {
            if (std::isnan(extra)) {
                extra = -std::numeric_limits<double>::infinity();
            }
        }
        std::sort(extras_.begin(), extras_.end(), [](double x, double y) { return x > y; });
        while (nextLevel_ < levels.size() && levels.logPressure[nextLevel_] >= startLog) {
            ++nextLevel_;
        }
        while (nextExtra_ < extras_.size() && !(extras_[nextExtra_] < startLog)) {
            ++nextExtra_;
        }
    }

    bool next(PathPoint& point) {
        if (nextLevel_ >= levels_.size() || current_ <= endLog_) {
            return false;
        }
        const std::size_t segment = nextLevel_ - 1;
        const double levelLog = levels_.logPressure[nextLevel_];
        const bool extraFirst = nextExtra_ < extras_.size() && extras_[nextExtra_] > levelLog;
        double target = extraFirst ? extras_[nextExtra_] : levelLog;
        const bool atEnd = target < endLog_;
        if (atEnd) {
            target = endLog_;
        }
        const double gap = current_ - target;
        if (gap > kLargestPathStep) {
            current_ -= gap / std::ceil(gap / kLargestPathStep);
            point = {current_, levels_.size(), segment};
            return true;
        }
        current_ = target;
        if (atEnd || extraFirst) {
            if (extraFirst && !atEnd) {
                ++nextExtra_;
            }
            point = {target, levels_.size(), segment};
            return true;
        }
        if (nextExtra_ < extras_.size() && extras_[nextExtra_] == levelLog) {
            ++nextExtra_;
        }
        point = {target, nextLevel_++, segment};
        return true;
    }

private:
    const ThermodynamicLevels& levels_;
    std::array<double, 3> extras_;
    double current_;
    double endLog_;
    std::size_t nextLevel_ = 0;
    std::size_t nextExtra_ = 0;
};

}  // namespace vivezeru5::forecast_parameters::lift
