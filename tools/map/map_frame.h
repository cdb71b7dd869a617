// Where a place on the globe lands on the page: the projection, then the
// plane's extent of the map scaled into the plotting frame. Outlines are cut
// at the meridian opposite the map's centre before they are projected, so
// that no line jumps across the map, and then to the frame.
#pragma once

#include <optional>
#include <vector>

#include "map/clipping.h"
#include "map/coastlines.h"
#include "map/projection.h"

namespace vivezeru5::map {

class MapFrame {
public:
    // The frame's left and top edge on the page, and the largest width and
    // height the plot may take.
    static constexpr double kLeft = 20;
    static constexpr double kTop = 50;
    static constexpr double kMaxWidth = 960;
    static constexpr double kMaxHeight = 720;
    static constexpr double kLegendHeight = 80;
    static constexpr double kMinPageWidth = 800;

    MapFrame(const Projection& projection, const GeoExtent& extent);

    const Projection& projection() const { return projection_; }
    const GeoExtent& extent() const { return extent_; }
    const Rectangle& plot() const { return plot_; }
    // At least wide enough for the legend's lines.
    double pageWidth() const { return plot_.right + kLeft > kMinPageWidth ? plot_.right + kLeft : kMinPageWidth; }
    double pageHeight() const { return plot_.bottom + kLegendHeight; }

    // The page position of a place; none where the projection has none.
    std::optional<Point> toPage(double longitude, double latitude) const;

    // A polyline on the globe as the pieces of it drawn in the frame.
    std::vector<std::vector<Point>> pageLines(const GeoLine& line) const;

    // A closed ring on the globe as the polygons drawn in the frame.
    std::vector<std::vector<Point>> pagePolygons(const GeoLine& ring) const;

private:
    // The line in longitudes relative to the central meridian, unwrapped
    // along it (so that it runs on past +-180), copies shifted by 360 degrees
    // where it reaches beyond the cut. A ring around a pole (it ends a turn
    // of 360 degrees from where it began) is closed along that pole when
    // `ring` says it is one.
    std::vector<std::vector<Point>> unwrappedCopies(const GeoLine& line, bool ring) const;
    Point pageOfRelative(const Point& relative) const;

    Projection projection_;
    GeoExtent extent_;
    Rectangle geoStrip_{};  // relative longitude and latitude the outlines are cut to
    Rectangle plot_{};
    double scale_ = 1;  // page units per metre
    double minX_ = 0;
    double maxY_ = 0;
};

}  // namespace vivezeru5::map
