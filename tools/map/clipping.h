// Lines and polygons cut to a rectangle: to the map's frame on the page, and
// on the globe to the strip of longitudes between a map's cut meridians.
#pragma once

#include <vector>

#include "skewt/geometry.h"

namespace vivezeru5::map {

using skewt::Point;

struct Rectangle {
    double left;
    double top;
    double right;
    double bottom;  // top < bottom: y grows downward on the page, upward on the globe alike

    bool contains(const Point& point) const {
        return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
    }
};

// The part of the polygon `ring` inside `frame` (Sutherland–Hodgman): one
// polygon, whose edges along the frame close what the frame cuts off; empty
// when nothing of it lies inside.
std::vector<Point> clipPolygon(const std::vector<Point>& ring, const Rectangle& frame);

// The pieces of the polyline `line` inside `frame`, each at least two points.
std::vector<std::vector<Point>> clipPolyline(const std::vector<Point>& line, const Rectangle& frame);

}  // namespace vivezeru5::map
