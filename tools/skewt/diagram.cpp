#include "skewt/diagram.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "reading/value_names.h"
#include "skewt/background.h"
#include "skewt/forecast_parcel.h"
#include "skewt/hodograph.h"
#include "skewt/parameters_box.h"
#include "skewt/parcel_areas.h"
#include "skewt/parcel_traces.h"
#include "skewt/profile.h"
#include "skewt/text_width.h"
#include "skewt/wind_barbs.h"

namespace vivezeru5::skewt {
namespace {

using Frame = DiagramFrame;

constexpr double kBarbColumn = Frame::right() + 42;
constexpr double kBoxLeft = Frame::right() + 85;
// The narrowest the columns of boxes are, the gaps beside and under them.
constexpr double kColumnWidth = 330;
constexpr double kColumnGap = 25;
constexpr double kBoxGap = 10;
constexpr double kPageMargin = 20;
constexpr double kLegendRow = 16;
const char* const kClipId = "plot-area";

// Slots (from 0) of the derived values the diagram draws.
enum Slot {
    kLclPressure = static_cast<int>(DerivedSlot::lcl_pressure),
    kLclTemperature = static_cast<int>(DerivedSlot::lcl_temperature),
    kLfcPressure = static_cast<int>(DerivedSlot::lfc_pressure),
    kLfcTemperature = static_cast<int>(DerivedSlot::lfc_temperature),
    kElPressure = static_cast<int>(DerivedSlot::el_pressure),
    kCape = static_cast<int>(DerivedSlot::cape),
    kCin = static_cast<int>(DerivedSlot::cin)
};

constexpr const char* kStyle = R"(
text { font-family: DejaVu Sans, Arial, sans-serif; font-size: 11px; fill: #222; }
.title { font-size: 16px; font-weight: bold; }
.subtitle { font-size: 12px; fill: #444; }
.plot-frame { fill: none; stroke: #222; stroke-width: 1; }
.isobar { stroke: #999; stroke-width: 0.7; }
.isotherm { stroke: #b0b0b0; stroke-width: 0.7; }
.isotherm-zero { stroke: #4a7bd0; stroke-width: 1.1; }
.dry-adiabat { fill: none; stroke: #d9a066; stroke-width: 0.7; }
.moist-adiabat { fill: none; stroke: #6bb36b; stroke-width: 0.7; stroke-dasharray: 6 3; }
.mixing-ratio { fill: none; stroke: #a77bc9; stroke-width: 0.7; stroke-dasharray: 2 3; }
.mixing-ratio-label { font-size: 9px; fill: #7d4fa3; text-anchor: middle; }
.axis-label { font-size: 11px; }
.pressure-label { text-anchor: end; }
.temperature-label { text-anchor: middle; }
.axis-title { font-size: 12px; }
.cape { fill: #e8603c; fill-opacity: 0.35; stroke: none; }
.cin { fill: #3c6ee8; fill-opacity: 0.25; stroke: none; }
.temperature { fill: none; stroke: #d62020; stroke-width: 2.2; stroke-linejoin: round; }
.dewpoint { fill: none; stroke: #1d8a2a; stroke-width: 2.2; stroke-linejoin: round; }
.parcel { fill: none; stroke: #111; stroke-width: 1.6; stroke-dasharray: 7 4; }
.marker line { stroke: #111; stroke-width: 1.5; }
.marker circle { fill: #111; }
.marker text { font-size: 11px; font-weight: bold; }
.barb-axis { stroke: #bbb; stroke-width: 0.7; }
.barb { fill: #111; stroke: #111; stroke-width: 1.2; }
.barb.calm { fill: none; }
.box-frame { fill: #fbfbf8; stroke: #444; stroke-width: 1; }
.box-title { font-weight: bold; }
.value-text { text-anchor: end; }
.meaningless .value-text { fill: #999; }
.box-heading { font-weight: bold; fill: #444; }
.table-heading, .table-value { text-anchor: end; }
.table-unit { text-anchor: end; font-size: 10px; fill: #666; }
.parcel-row.drawn text { font-weight: bold; }
.flag { fill: #b3261e; font-style: italic; }
.flag-text { fill: #444; font-size: 10px; }
.legend line { stroke-width: 2; }
.hodo-axis { stroke: #bbb; stroke-width: 0.7; }
.hodo-ring { fill: none; stroke: #ccc; stroke-width: 0.7; }
.hodo-ring-label { font-size: 9px; fill: #888; }
.hodo-0-1 { fill: none; stroke: #d62020; stroke-width: 2.2; }
.hodo-1-3 { fill: none; stroke: #1d8a2a; stroke-width: 2.2; }
.hodo-3-6 { fill: none; stroke: #4a7bd0; stroke-width: 2.2; }
.hodo-6-10 { fill: none; stroke: #a77bc9; stroke-width: 2.2; }
.hodo-mover circle { fill: #111; }
.hodo-mover text { font-size: 11px; font-weight: bold; }
.flag { font-size: 10px; }
.virtual-temperature { fill: none; stroke: #d62020; stroke-width: 1; stroke-dasharray: 4 3; }
.parcel-sb { fill: none; stroke: #555; stroke-width: 1.4; stroke-dasharray: 7 4; }
.parcel-ml { fill: none; stroke: #e07000; stroke-width: 1.4; stroke-dasharray: 10 3 2 3; }
.parcel-mu { fill: none; stroke: #b0107a; stroke-width: 1.4; stroke-dasharray: 3 2; }
.drawn-parcel { stroke-width: 2.6; }
.legend .drawn-parcel { stroke-width: 2.6; }
.height-tick { stroke: #555; stroke-width: 1; }
.height-label { font-size: 10px; fill: #555; }
.effective-layer path { fill: none; stroke: #0a7d8c; stroke-width: 2; }
.effective-layer text { font-size: 10px; fill: #0a7d8c; }
.effective-layer-key { fill: none; stroke: #0a7d8c; stroke-width: 2; }
)";

void drawFrameAndTitles(SvgDocument& svg, const StationDiagram& station, double pageWidth, double pageHeight) {
    svg.textElement("style", {}, kStyle);
    svg.open("defs", {});
    svg.open("clipPath", {{"id", kClipId}});
    svg.element("rect", {{"x", number(Frame::kLeft)},
                         {"y", number(Frame::kTop)},
                         {"width", number(Frame::kWidth)},
                         {"height", number(Frame::kHeight)}});
    svg.close();
    svg.close();
    svg.element("rect", {{"width", number(pageWidth)}, {"height", number(pageHeight)}, {"fill", "white"}});
    svg.textElement("text", {{"class", "title"}, {"x", number(Frame::kLeft)}, {"y", "24.0"}}, station.title);
    svg.textElement("text", {{"class", "subtitle"}, {"x", number(Frame::kLeft)}, {"y", "44.0"}}, station.subtitle);
    svg.textElement("text",
                    {{"class", "axis-title"},
                     {"x", number(Frame::kLeft + Frame::kWidth / 2)},
                     {"y", number(Frame::bottom() + 34)},
                     {"text-anchor", "middle"}},
                    "temperature (°C)");
    svg.textElement("text",
                    {{"class", "axis-title"},
                     {"x", "16.0"},
                     {"y", number(Frame::kTop + Frame::kHeight / 2)},
                     {"text-anchor", "middle"},
                     {"transform", "rotate(-90 16.0 " + number(Frame::kTop + Frame::kHeight / 2) + ")"}},
                    "pressure (hPa)");
}

void drawLine(SvgDocument& svg, const char* id, const std::vector<ProfilePoint>& series) {
    std::vector<Point> points;
    for (const ProfilePoint& point : series) {
        points.push_back(Frame::at(point.value, point.pressure));
    }
    if (points.size() >= 2) {
        svg.element("polyline", {{"id", id}, {"class", id}, {"points", pointList(points)}});
    }
}

void drawAreas(SvgDocument& svg, const std::string& name, const std::vector<std::vector<Point>>& areas) {
    svg.open("g", {{"id", name + "-area"}, {"clip-path", std::string("url(#") + kClipId + ")"}});
    for (const std::vector<Point>& outline : areas) {
        svg.element("polygon", {{"class", name}, {"points", pointList(outline)}});
    }
    svg.close();
}

// The lifted surface parcel beside the sounding, with the levels the block
// reports for it.
struct LiftedView {
    LiftedParcel parcel;
    std::vector<ParcelSample> samples;
    float lcl;
    std::optional<float> lfc;
    std::optional<float> el;
};

std::optional<LiftedView> liftParcel(const StationDiagram& station, const Profile& profile) {
    const float* derived = station.derived;
    const float lcl = derived[kLclPressure];
    if (station.levelCount == 0) {
        return std::nullopt;
    }
    const cli::LevelIndexes& at = cli::levelIndexes();
    const float surfacePressure = station.levels[at.pressure];
    const float surfaceCelsius = station.levels[at.temperature];
    if (!isUsable(surfacePressure) || surfacePressure <= 0 || !isUsable(surfaceCelsius) || !isUsable(lcl) || lcl <= 0 ||
        !isUsable(derived[kLclTemperature])) {
        return std::nullopt;
    }
    std::optional<float> lfc;
    std::optional<float> el;
    if (isUsable(derived[kLfcPressure]) && derived[kLfcPressure] >= 1) {
        lfc = derived[kLfcPressure];
        if (isUsable(derived[kElPressure]) && derived[kElPressure] > 0) {
            el = derived[kElPressure];
        }
    }
    std::vector<double> marks{lcl};
    for (const auto& mark : {lfc, el}) {
        if (mark) {
            marks.push_back(*mark);
        }
    }
    LiftedParcel parcel(surfacePressure, surfaceCelsius, lcl, derived[kLclTemperature]);
    std::vector<ParcelSample> samples = sampleParcel(parcel, profile, marks);
    if (samples.empty()) {
        return std::nullopt;
    }
    return LiftedView{parcel, std::move(samples), lcl, lfc, el};
}

// CIN from the surface up to the LFC, CAPE from the LFC up to the EL (without
// one, as far as the analysis adds it). An area is shaded only when its value
// means something: without an LFC there is none, and the analysis's CIN, the
// negative area of the whole sounding, is no CIN.
void drawEnergyAreas(SvgDocument& svg, const LiftedView& lifted, const DerivedFlags& flags) {
    if (!lifted.lfc) {
        return;
    }
    const std::vector<ParcelSample>& samples = lifted.samples;
    if (!flags[kCin].meaningless) {
        drawAreas(svg, "cin", areasBetween(samples, samples.front().pressure, *lifted.lfc, false));
    }
    if (!flags[kCape].meaningless) {
        const double capeTop = lifted.el ? *lifted.el : positiveAreaTop(samples, *lifted.lfc);
        drawAreas(svg, "cape", areasBetween(samples, *lifted.lfc, capeTop, true));
    }
}

std::string pressureLabel(const char* name, double pressure) {
    char label[64];
    std::snprintf(label, sizeof label, "%s %.0f hPa", name, pressure);
    return label;
}

void drawParcelPath(SvgDocument& svg, const StationDiagram& station, const LiftedView& lifted) {
    std::vector<Point> path;
    for (const ParcelSample& sample : lifted.samples) {
        path.push_back(Frame::at(sample.parcel, sample.pressure));
    }
    svg.element("polyline", {{"id", "parcel"},
                             {"class", "parcel"},
                             {"clip-path", std::string("url(#") + kClipId + ")"},
                             {"points", pointList(path)}});
    drawMarker(svg, "lcl", pressureLabel("LCL", lifted.lcl), station.derived[kLclTemperature], lifted.lcl, true);
    if (lifted.lfc) {
        drawMarker(svg, "lfc", pressureLabel("LFC", *lifted.lfc), station.derived[kLfcTemperature], *lifted.lfc, false);
    }
    if (lifted.el) {
        drawMarker(svg, "el", pressureLabel("EL", *lifted.el), lifted.parcel.celsiusAt(*lifted.el), *lifted.el, false);
    }
}

void legendEntry(SvgDocument& svg, double x, double y, const std::string& className, const std::string& text,
                 bool area) {
    if (area) {
        svg.element(
            "rect",
            {{"class", className}, {"x", number(x)}, {"y", number(y - 8)}, {"width", "24.0"}, {"height", "10.0"}});
    } else {
        svg.element("line", {{"class", className},
                             {"x1", number(x)},
                             {"y1", number(y - 4)},
                             {"x2", number(x + 24)},
                             {"y2", number(y - 4)}});
    }
    svg.textElement("text", {{"x", number(x + 30)}, {"y", number(y)}}, text);
}

// What the diagram drew, for its legend.
struct Drawn {
    bool virtualTemperature = false;
    std::vector<bool> traces;
    std::optional<ParcelKind> markedTrace;  // the forecasters' parcel marked and shaded
    bool methodParcel = false;
    bool areas = false;
    bool effectiveLayer = false;
};

struct LegendLine {
    std::string className;  // empty: a note
    std::string text;
    bool area = false;
};

std::vector<LegendLine> legendLines(const Drawn& drawn) {
    std::vector<LegendLine> lines{{"temperature", "temperature", false}, {"dewpoint", "dew point", false}};
    if (drawn.virtualTemperature) {
        lines.push_back({"virtual-temperature", "virtual temperature (Tv)", false});
    }
    for (std::size_t i = 0; i < drawn.traces.size(); ++i) {
        if (drawn.traces[i]) {
            const ParcelTraceStyle& style = kParcelTraceStyles[i];
            const bool marked = drawn.markedTrace == style.kind;
            lines.push_back({std::string(style.id) + (marked ? " drawn-parcel" : ""),
                             std::string(style.legend) + (marked ? ", marked" : ""), false});
        }
    }
    if (drawn.methodParcel) {
        lines.push_back({"parcel", "the method's surface parcel (T), marked", false});
    }
    if (drawn.areas) {
        lines.push_back({"cape", "CAPE area", true});
        lines.push_back({"cin", "CIN area", true});
    }
    if (drawn.effectiveLayer) {
        lines.push_back({"effective-layer-key", "effective inflow layer", false});
    }
    lines.push_back({"dry-adiabat", "dry adiabat", false});
    lines.push_back({"moist-adiabat", "moist adiabat", false});
    lines.push_back({"mixing-ratio", "mixing ratio (g/kg)", false});
    lines.push_back({"", "Wind barbs and hodograph rings in knots:", false});
    lines.push_back({"", "pennant 50, barb 10, half barb 5.", false});
    lines.push_back({"", "Heights in km above ground at the left edge.", false});
    return lines;
}

double legendWidth(const std::vector<LegendLine>& lines) {
    double width = 0;
    for (const LegendLine& line : lines) {
        width = std::max(width, line.className.empty() ? textWidth(line.text, BoxStyle::kNoteFontSize)
                                                       : 30 + textWidth(line.text, BoxStyle::kFontSize));
    }
    return width;
}

// The legend from `top` down; returns its bottom.
double drawLegend(SvgDocument& svg, double x, double top, const std::vector<LegendLine>& lines) {
    svg.open("g", {{"id", "legend"}, {"class", "legend"}});
    double y = top + 11;
    for (const LegendLine& line : lines) {
        if (line.className.empty()) {
            svg.textElement("text", {{"class", "flag-text"}, {"x", number(x)}, {"y", number(y)}}, line.text);
        } else {
            legendEntry(svg, x, y, line.className, line.text, line.area);
        }
        y += kLegendRow;
    }
    svg.close();
    return y - kLegendRow + 5;
}

std::optional<ParcelKind> traceKindOf(DrawnParcel parcel) {
    switch (parcel) {
        case DrawnParcel::surface_based:
            return ParcelKind::surface_based;
        case DrawnParcel::mixed_layer:
            return ParcelKind::mixed_layer;
        case DrawnParcel::most_unstable:
            return ParcelKind::most_unstable;
        case DrawnParcel::method:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::string drawStationDiagram(const StationDiagram& station) {
    const StationLevels levels{station.levels, station.levelCount,
                               forecast_parameters_of_levels(station.levels, station.levelCount, station.latitude)};
    const std::optional<ParcelKind> markedKind = traceKindOf(station.parcel);
    const Profile profile(station.levels, station.levelCount);
    std::optional<LiftedView> lifted;
    if (station.derived != nullptr && station.parcel == DrawnParcel::method) {
        lifted = liftParcel(station, profile);
    }
    std::optional<ForecastParcel> marked;
    if (markedKind) {
        marked = forecastParcel(levels, *markedKind);
    }

    // The boxes first, to lay out the page around them.
    const ValuesBox valuesBox(station.derived, station.flags, station.notes);
    const ParametersBox parametersBox(levels, markedKind);
    Drawn drawn;
    drawn.methodParcel = lifted.has_value();
    drawn.markedTrace = markedKind;
    drawn.areas = (lifted && lifted->lfc) || (marked && (marked->capeTop || marked->cinTop));

    SvgDocument body = SvgDocument::fragment();
    drawBackground(body, kClipId);
    if (lifted) {
        body.comment("areas of negative (CIN) and positive (CAPE) energy of the method's surface parcel");
        drawEnergyAreas(body, *lifted, station.flags);
    }
    if (marked) {
        body.comment("areas of negative (CIN) and positive (CAPE) energy of the marked parcel, in virtual temperature");
        drawForecastParcelAreas(body, *marked, kClipId);
    }
    drawBackgroundLabels(body);
    body.comment("the sounding");
    body.open("g", {{"id", "profiles"}, {"clip-path", std::string("url(#") + kClipId + ")"}});
    drawLine(body, "temperature", profile.temperatures());
    drawLine(body, "dewpoint", profile.dewpoints());
    body.close();
    body.comment("the surface-based, mixed-layer and most-unstable parcels of the forecasters' parameters");
    drawn.traces = drawParcelTraces(body, station.levels, station.levelCount, kClipId, markedKind);
    const bool anyTrace = std::find(drawn.traces.begin(), drawn.traces.end(), true) != drawn.traces.end();
    if (anyTrace) {
        body.comment("the environment's virtual temperature, which the parcels are measured against");
        drawn.virtualTemperature = drawEnvironmentVirtualTemperature(body, levels, kClipId);
    }
    if (lifted) {
        body.comment("the method's surface parcel and its LCL, LFC and EL");
        drawParcelPath(body, station, *lifted);
    }
    if (marked) {
        body.comment("the LCL, LFC and EL of the marked parcel, as its parameters give them");
        drawForecastParcelMarks(body, *marked);
    }
    body.comment("heights above ground and the effective inflow layer");
    drawHeightTicks(body, levels);
    drawn.effectiveLayer = drawEffectiveLayer(body, levels);
    body.element("rect", {{"class", "plot-frame"},
                          {"x", number(Frame::kLeft)},
                          {"y", number(Frame::kTop)},
                          {"width", number(Frame::kWidth)},
                          {"height", number(Frame::kHeight)}});
    drawWindBarbs(body, profile.winds(), kBarbColumn, station.latitude < 0);

    // The columns of boxes: the derived values and the legend; the hodograph
    // and the parameters.
    const std::vector<LegendLine> legend = legendLines(drawn);
    const double middleWidth = std::max({kColumnWidth, valuesBox.width(), legendWidth(legend)});
    const double rightLeft = kBoxLeft + middleWidth + kColumnGap;
    const double rightWidth = std::max(kColumnWidth, parametersBox.width());
    const double valuesBottom = valuesBox.draw(body, kBoxLeft, Frame::kTop, middleWidth);
    const double legendBottom = drawLegend(body, kBoxLeft, valuesBottom + kBoxGap * 2, legend);
    drawHodograph(body, rightLeft, Frame::kTop, rightWidth, levels);
    const double parametersBottom = parametersBox.draw(body, rightLeft, Frame::kTop + rightWidth + kBoxGap, rightWidth);

    const double pageWidth = rightLeft + rightWidth + kPageMargin;
    const double pageHeight = std::max({Frame::bottom() + 50, legendBottom, parametersBottom}) + kPageMargin;
    SvgDocument svg(pageWidth, pageHeight);
    drawFrameAndTitles(svg, station, pageWidth, pageHeight);
    svg.append(std::move(body));
    return svg.finish();
}

}  // namespace vivezeru5::skewt
