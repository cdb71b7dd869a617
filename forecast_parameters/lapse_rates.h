// How fast the environment cools with height, from its virtual temperature.
// The temperature at a layer's bounds comes from every level that has one (a
// level lacking only its dew point keeps its temperature), the dew point
// from the levels that have both: each value linear in ln p between the
// levels that have it.
#pragma once

#include "forecast_parameters/parameter_set.h"
#include "forecast_parameters/profile.h"

namespace vivezeru5::forecast_parameters {

// The virtual temperature (K) and height above ground (m) at a bound of a
// layer; NaN outside the levels with a temperature, and the virtual
// temperature NaN outside the levels with a dew point.
struct LayerBound {
    double virtualTemperatureK, heightAglM;
};

// At a height above ground, or at a pressure (hPa): the bounds of lapse
// rates, formed once where two layers share one.
LayerBound layerBoundAtHeight(const Profile& profile, double heightAglM);
LayerBound layerBoundAtPressure(const Profile& profile, double pressureHpa);

// (Tv,bottom − Tv,top) / (z,top − z,bottom) in K/km between two bounds;
// MissingInput without a thermodynamic profile, LayerNotReached when a
// bound lies outside it or the levels with a temperature.
ParameterValue lapseRateBetween(const Profile& profile, const LayerBound& bottom, const LayerBound& top);

}  // namespace vivezeru5::forecast_parameters
