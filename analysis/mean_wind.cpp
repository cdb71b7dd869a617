#include "analysis/mean_wind.h"

#include <cmath>

#include "analysis/constants.h"
#include "analysis/direction_sine.h"
#include "analysis/double_maths.h"
#include "analysis/precision.h"
#include "records/sounding_station.h"

namespace vivezeru5 {
namespace {

constexpr double kPi = 3.14159265;

struct LevelWind {
    float weight;  // air density, kg/m³
    float u;       // m/s
    float v;       // m/s
};

LevelWind levelWind(const SoundingLevel& level, const DirectionSines& directionSine) {
    const float kelvin = roundToFloat(level.temperature + static_cast<double>(kKelvinOffsetAsFloat));
    const double speed = level.windSpeed;
    LevelWind wind{};
    wind.weight = roundToFloat(level.pressure * 100.0 / (kelvin * 287.0));
    wind.u = roundToFloat(-speed * directionSine(level.windDirection));
    const float squared = roundToFloat(speed * speed - static_cast<double>(wind.u) * wind.u);
    double v = maths::sqrt(static_cast<double>(squared));
    if (level.windDirection >= 90 && level.windDirection <= 270) {
        v = -v;
    }
    wind.v = roundToFloat(v);
    return wind;
}

// Every comparison made, without a branch for each.
bool windInputMissing(const SoundingLevel& level) {
    return (level.pressure == kMissingValue) | (level.temperature == kMissingValue) |
           (level.windDirection == kMissingValue) | (level.windSpeed == kMissingValue);
}

// Direction the wind with components (u, v) = (−s·sin d, s·cos d) blows from.
float directionFrom(float u, float v) {
    double degrees = maths::atan2(-static_cast<double>(u), static_cast<double>(v)) * 180 / kPi;
    if (degrees <= 0) {
        degrees += 360;
    }
    return roundToFloat(degrees);
}

}  // namespace

MeanWindOutcome computeMeanWind(SoundingStation& station) {
    MeanWindOutcome outcome;
    if (station.levelCount <= 0) {
        station.meanWindDirection = 0;
        station.meanWindSpeed = 0;
        return outcome;
    }
    float sumU = 0;
    float sumV = 0;
    float sumWeight = 0;
    const DirectionSines& sines = DirectionSines::table();
    for (int i = 0; i < station.levelCount; ++i) {
        const SoundingLevel& level = station.levels[i];
        outcome.inputMissing = outcome.inputMissing | windInputMissing(level);
        const LevelWind wind = levelWind(level, sines);
        sumU = roundToFloat(sumU + static_cast<double>(wind.u) * wind.weight);
        sumV = roundToFloat(sumV + static_cast<double>(wind.v) * wind.weight);
        sumWeight = roundToFloat(static_cast<double>(sumWeight) + wind.weight);
    }
    if (sumWeight <= 0) {
        station.meanWindDirection = 0;
        station.meanWindSpeed = 0;
        return outcome;
    }
    const float u = roundToFloat(static_cast<double>(sumU) / sumWeight);
    const float v = roundToFloat(static_cast<double>(sumV) / sumWeight);
    station.meanWindU = u;
    station.meanWindV = v;
    const float speed = roundToFloat(
        maths::sqrt(static_cast<double>(roundToFloat(static_cast<double>(u) * u + static_cast<double>(v) * v))));
    station.meanWindSpeed = speed;
    station.meanWindDirection = speed == 0 ? 0.0f : directionFrom(u, v);
    return outcome;
}

}  // namespace vivezeru5
