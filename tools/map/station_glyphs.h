// One station on the map, as a group placed at the station: the station
// model of an upper-air plot (circle, texts and the wind barb turned to the
// map's north), or the coloured marker of a value map.
#pragma once

#include "map/colour_scale.h"
#include "map/map_drawing.h"
#include "skewt/svg.h"

namespace vivezeru5::map {

// Where the texts of the station model stand, from the station's centre (page units).
inline constexpr double kCircleRadius = 3.5;
inline constexpr double kCalmRadius = 7;
inline constexpr double kTextGap = 5;

// Draws `station` as a <g> with data-id, data-lon, data-lat and its
// translate: the station model when `scale` is null, else the value's
// marker (hollow when the value is flagged).
void drawStation(skewt::SvgDocument& svg, const MapFrame& frame, const MapStation& station, const ColourScale* scale);

// The angle, clockwise from the page's up, at which a barb for a wind from
// `direction` (degrees from true north) at the station is drawn.
double barbDirectionOnPage(const MapFrame& frame, const MapStation& station, double direction);

}  // namespace vivezeru5::map
