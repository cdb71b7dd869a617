"""Maps of whole files with matplotlib: the upper-air station plot and maps
of one value, drawn as `vivezeru5 map` draws them, on the same projections
and with the same coastlines.

    >>> import vivezeru5, vivezeru5.plot
    >>> sounding = vivezeru5.read("examples/sounding_type5.txt")
    >>> figure = vivezeru5.plot.station_map(sounding, level=850)
    >>> figure = vivezeru5.plot.station_map(sounding, value="cape_jkg",
    ...                                     projection="+proj=lcc +lat_1=30 +lat_2=60 +lat_0=40 +lon_0=100")
    >>> figure.savefig("cape.png")

Needs matplotlib (Debian: python3-matplotlib). Coastlines and borders are the
tool's (Natural Earth, share/vivezeru5/coastlines.txt): found through
$VIVEZERU5_COASTLINES, beside this package, or beside the reading library
(share/vivezeru5 next to its directory or in it, as in the build tree).
Nothing is downloaded.
"""
import math
import os
from pathlib import Path
from typing import List, Optional, Sequence, Tuple

from . import _library, _parameter_columns, _schema
from ._map_projection import Extent, Projection, choose_projection, extent_around, wrap_longitude

__all__ = ["station_map", "coastline_file", "Projection", "Extent"]

_MISSING_VALUES = (-9999.0, 9999.0)
_KNOTS_PER_MS = 3600.0 / 1852.0
_CALM_KNOTS = 2.5
_SATURATED_DEPRESSION = 5.0
_PRESSURE_TOLERANCE = 0.01
_STATION_PLOT_THINNING = 40.0  # points, as the tool's page units
_VALUE_THINNING = 10.0
_CLASSES = 8
_PALETTE = ("#440154", "#46327e", "#365c8d", "#277f8e", "#1fa187", "#4ac16d", "#a0da39", "#fde725")


def _missing(value) -> bool:
    return value is None or not math.isfinite(value) or value in _MISSING_VALUES


# ---- coastlines


def coastline_file() -> Optional[Path]:
    """The coastline file the maps read, or None when there is none."""
    named = os.environ.get("VIVEZERU5_COASTLINES")
    if named:
        return Path(named)
    candidates = [Path(__file__).resolve().parent / "coastlines.txt"]
    library = Path(_library.library_path())
    if library.parent != Path("."):
        candidates += [library.parent.parent / "share" / "vivezeru5" / "coastlines.txt",
                       library.parent / "share" / "vivezeru5" / "coastlines.txt"]
    return next((c for c in candidates if c.is_file()), None)


def _read_coastlines(path: Path, resolution: str):
    land, borders, into, inside = [], [], None, False
    with open(path, encoding="ascii") as f:
        if not f.readline().startswith("vivezeru5-coastlines 1"):
            raise ValueError(f"{path}: not a coastline file")
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("resolution "):
                inside = line[11:] == resolution
                into = None
            elif not inside:
                continue
            elif line == "land":
                into = land
            elif line == "borders":
                into = borders
            elif line == "end":
                break
            elif into is not None:
                values = [int(v) for v in line.split()]
                x = y = 0
                points = []
                for dx, dy in zip(values[1::2], values[2::2]):
                    x += dx
                    y += dy
                    points.append((x / 100.0, y / 100.0))
                into.append(points)
    return land, borders


def _resolution_for(extent: Extent) -> str:
    return "110m" if extent.longitude_span() > 60 or extent.north - extent.south > 40 else "50m"


# ---- cutting outlines at the meridian opposite the map's centre


def _strip_of(projection: Projection) -> Tuple[float, float]:
    if projection.kind == "stere":
        return (-30.0, 90.0) if projection.lat_0 > 0 else (-90.0, 30.0)
    if projection.kind == "lcc":
        return (-60.0, 89.5) if projection.lat_1 + projection.lat_2 > 0 else (-89.5, 60.0)
    return (-90.0, 90.0)


def _unwrapped_copies(points, lon_0, ring=False):
    lon = wrap_longitude(points[0][0] - lon_0)
    unwrapped = [(lon, points[0][1])]
    for (a, _), (b, lat) in zip(points, points[1:]):
        lon += wrap_longitude(b - a)
        unwrapped.append((lon, lat))
    if ring and abs(unwrapped[-1][0] - unwrapped[0][0]) > 180:
        # A ring around a pole: closed along the pole.
        pole = -90.0 if sum(p[1] for p in points) < 0 else 90.0
        unwrapped += [(unwrapped[-1][0], pole), (unwrapped[0][0], pole)]
    low, high = min(p[0] for p in unwrapped), max(p[0] for p in unwrapped)
    return [[(x + shift, y) for x, y in unwrapped] for shift in (-720, -360, 0, 360, 720)
            if high + shift >= -180 and low + shift <= 180]


def _clip_ring(ring, bounds):
    """Sutherland-Hodgman against x and y bounds (None: unbounded)."""
    for axis, bound, keep_above in ((0, bounds[0], True), (0, bounds[1], False), (1, bounds[2], True),
                                    (1, bounds[3], False)):
        if not ring:
            return ring
        inside = (lambda p: p[axis] >= bound) if keep_above else (lambda p: p[axis] <= bound)
        result = []
        previous = ring[-1]
        for point in ring:
            if inside(point) != inside(previous):
                t = (bound - previous[axis]) / (point[axis] - previous[axis])
                crossing = [previous[0] + t * (point[0] - previous[0]), previous[1] + t * (point[1] - previous[1])]
                crossing[axis] = bound
                result.append(tuple(crossing))
            if inside(point):
                result.append(point)
            previous = point
        ring = result
    return ring if len(ring) >= 3 else []


def _clip_line(line, bounds):
    pieces, current = [], []
    for a, b in zip(line, line[1:]):
        t0, t1 = 0.0, 1.0
        dx, dy = b[0] - a[0], b[1] - a[1]
        ok = True
        for p, q in ((-dx, a[0] - bounds[0]), (dx, bounds[1] - a[0]), (-dy, a[1] - bounds[2]), (dy, bounds[3] - a[1])):
            if p == 0:
                ok = ok and q >= 0
            elif p < 0:
                t0 = max(t0, q / p)
            else:
                t1 = min(t1, q / p)
        if not ok or t0 > t1:
            if len(current) >= 2:
                pieces.append(current)
            current = []
            continue
        start = (a[0] + t0 * dx, a[1] + t0 * dy)
        if not current or t0 > 0:
            if len(current) >= 2:
                pieces.append(current)
            current = [start]
        current.append((a[0] + t1 * dx, a[1] + t1 * dy))
        if t1 < 1:
            pieces.append(current)
            current = []
    if len(current) >= 2:
        pieces.append(current)
    return pieces


def _projected(points, projection):
    result = []
    for lon, lat in points:
        point = projection.forward(lon + projection.lon_0, lat)
        if point is not None:
            result.append(point)
    return result


def _densified(ring, longest=1.0):
    """Points added along edges longer than `longest` degrees (the edges the
    cut to the strip made), so that they follow their curve on the map."""
    result = []
    for a, b in zip(ring, ring[1:] + ring[:1]):
        result.append(a)
        steps = math.ceil(max(abs(b[0] - a[0]), abs(b[1] - a[1])) / longest)
        result += [(a[0] + s / steps * (b[0] - a[0]), a[1] + s / steps * (b[1] - a[1])) for s in range(1, steps)]
    return result


def _plane_polygons(ring, projection):
    south, north = _strip_of(projection)
    bounds = (-180 + 1e-6, 180 - 1e-6, south, north)
    return [_projected(_densified(clipped), projection) for copy in _unwrapped_copies(ring, projection.lon_0, True)
            for clipped in [_clip_ring(copy, bounds)] if clipped]


def _plane_lines(line, projection):
    south, north = _strip_of(projection)
    bounds = (-180 + 1e-6, 180 - 1e-6, south, north)
    return [_projected(piece, projection) for copy in _unwrapped_copies(line, projection.lon_0)
            for piece in _clip_line(copy, bounds)]


# ---- the stations


def _level_report(levels, level: float, interpolate: bool):
    """(height, T, Td, direction, speed) at `level`, each None when missing;
    None when the station has no such level (or none around it)."""
    columns = _schema.level_columns()
    at = {name: columns.index(name) for name in columns}
    keys = ("height_dam", "temperature_c", "dewpoint_c", "wind_direction_deg", "wind_speed_ms")

    def report(row):
        values = [None if _missing(float(row[at[k]])) else float(row[at[k]]) for k in keys]
        if values[3] is None or values[4] is None or values[4] < 0 or not 0 <= values[3] <= 360:
            values[3] = values[4] = None
        return values

    below = above = None
    for row in levels:
        p = float(row[at["pressure_hpa"]])
        if _missing(p) or not p > 0:
            continue
        if abs(p - level) <= _PRESSURE_TOLERANCE:
            return report(row)
        if p > level and (below is None or p < float(below[at["pressure_hpa"]])):
            below = row
        if p < level and (above is None or p > float(above[at["pressure_hpa"]])):
            above = row
    if not interpolate or below is None or above is None:
        return None
    lo, hi = report(below), report(above)
    w = (math.log(level) - math.log(float(below[at["pressure_hpa"]]))) / (
        math.log(float(above[at["pressure_hpa"]])) - math.log(float(below[at["pressure_hpa"]])))
    values = [None if a is None or b is None else a + w * (b - a) for a, b in zip(lo[:3], hi[:3])]
    if lo[4] is not None and hi[4] is not None:
        def components(r):
            return -r[4] * math.sin(math.radians(r[3])), -r[4] * math.cos(math.radians(r[3]))
        (u0, v0), (u1, v1) = components(lo), components(hi)
        u, v = u0 + w * (u1 - u0), v0 + w * (v1 - v0)
        values += [math.degrees(math.atan2(-u, -v)) % 360, math.hypot(u, v)]
    else:
        values += [None, None]
    return values


def _texts(report):
    height, t, td = report[0], report[1], report[2]
    temperature = "" if t is None else f"{t:.0f}"
    if temperature == "-0":
        temperature = "0"
    depression = ""
    if t is not None and td is not None:
        d = max(0.0, t - td)
        depression = f"{d:.1f}" if d <= _SATURATED_DEPRESSION else f"{d:.0f}"
    height_text = "" if height is None or height < 0 else f"{int(math.floor(height + 0.5)) % 1000:03d}"
    return temperature, depression, height_text


def _parameter_keys():
    return {name.key for name in _parameter_columns.names()}


def _stations(data, level, value, interpolate):
    """(id, lon, lat, level count, place, report or None, value or None, flag)."""
    from ._blocks import Archive, Sounding, SurfaceReport

    files = data.soundings if isinstance(data, Archive) else [data]
    gathered = []
    for file in files:
        surface = isinstance(file, SurfaceReport)
        if surface and value is None:
            raise ValueError("surface reports have no levels to plot: give value= with a value of the reports")
        for station in file.stations:
            entry = [station.id, float(station.lon), float(station.lat),
                     0 if surface else station.level_count, len(gathered), None, None, ""]
            if value is None:
                entry[5] = _level_report(station.levels, level, interpolate)
                if entry[5] is None:
                    continue
            elif surface:
                number = _schema.surface_index(value) + 1
                v = station.value(number)
                if _missing(v):
                    continue
                entry[6] = float(v)
            elif value in _parameter_keys():
                values, flags = _parameter_columns.station_parameters(station, file.missing)
                if _missing(values[value]):
                    continue
                entry[6] = float(values[value])
                entry[7] = flags[value] or ""
            else:
                v = station.derived.get(value)
                if v is None or _missing(float(v)):
                    continue
                entry[6] = float(v)
                entry[7] = station.flags.get(value) or ""
            gathered.append(entry)
    return gathered


def _thinned(entries, points, radius):
    if radius <= 0:
        return list(range(len(entries)))
    order = sorted(range(len(entries)), key=lambda i: (-entries[i][3], _id_key(entries[i][0]), entries[i][4]))
    kept, cells = [], {}
    for i in order:
        x, y = points[i]
        cx, cy = math.floor(x / radius), math.floor(y / radius)
        near = any(math.hypot(x - kx, y - ky) < radius
                   for dx in (-1, 0, 1) for dy in (-1, 0, 1) for kx, ky in cells.get((cx + dx, cy + dy), ()))
        if not near:
            cells.setdefault((cx, cy), []).append((x, y))
            kept.append(i)
    return sorted(kept)


def _id_key(identifier):
    try:
        number = float(identifier)
        return number if math.isfinite(number) else math.inf
    except (TypeError, ValueError):
        return math.inf


def _class_scale(values):
    low, high = min(values), max(values)
    span = high - low
    if span > 0:
        step = _round_step(span / _CLASSES)
    else:
        step = max(1.0, abs(low) / 10)
    start = math.floor(low / step) * step
    while start + _CLASSES * step < high:
        step = _round_step(step * 1.01)
        start = math.floor(low / step) * step
    return [start + i * step for i in range(_CLASSES + 1)]


def _round_step(raw):
    power = 10 ** math.floor(math.log10(raw))
    return next(f * power for f in (1, 2, 5, 10) if f * power >= raw)


def station_map(data, level: float = 500, value: Optional[str] = None, projection=None, ax=None, *,
                extent: Optional[Sequence[float]] = None, interpolate: bool = False,
                thin: Optional[float] = None):
    """Draws the stations of `data` on a map and returns the figure.

    Parameters
    ----------
    data : Sounding, SurfaceReport, Archive, or a path
        What to draw; a path is read with vivezeru5.read.
    level : float
        The pressure (hPa) of the station plot: at each station with a level
        there, temperature (upper left, °C), dew-point depression (lower
        left: one decimal up to 5 K), height (upper right: decametres, last
        three digits) and a wind barb in knots turned to the map's north;
        the circle filled where T - Td <= 5 K. Missing values are left out.
    value : str, optional
        Instead, the value of this name (a derived value, a forecasters' parameter
        of a sounding file (`vivezeru5.calc`), or a surface value)
        on an eight-class colour scale; a flagged value drawn hollow.
    projection : str or Projection, optional
        A PROJ string (+proj=lcc, stere or eqc, on a sphere of 6371 km);
        chosen from the region as the tool chooses when not given.
    ax : matplotlib Axes, optional
        Where to draw; a new figure when not given.
    extent : (west, east, south, north), optional
        The region; around the stations when not given.
    interpolate : bool
        Interpolate in ln p between the levels around `level` (never extrapolate).
    thin : float, optional
        Keep no two stations closer than this many points (default 40 for the
        station plot, 10 for a value); the station with more levels first,
        then the lower id. 0 keeps every station.
    """
    import matplotlib.pyplot as plt
    from matplotlib.colors import BoundaryNorm, ListedColormap

    if isinstance(data, (str, os.PathLike)):
        from ._readers import read
        data = read(data)
    entries = _stations(data, level, value, interpolate)
    region = Extent(*extent) if extent is not None else extent_around([(e[1], e[2]) for e in entries])
    if isinstance(projection, str):
        projection = Projection.from_proj(projection)
    elif projection is None:
        projection = choose_projection(region)

    if ax is None:
        figure, ax = plt.subplots(figsize=(10, 7.5))
    figure = ax.figure
    ax.set_aspect("equal")
    ax.set_xticks([])
    ax.set_yticks([])
    ax.set_facecolor("#dcecf7")

    # The frame: the region's edges on the plane.
    xs, ys = [], []
    span = region.longitude_span()
    for i in range(181):
        f = i / 180
        for lon, lat in ((region.west + f * span, region.south), (region.west + f * span, region.north),
                         (region.west, region.south + f * (region.north - region.south)),
                         (region.west + span, region.south + f * (region.north - region.south))):
            point = projection.forward(lon, lat)
            if point is not None:
                xs.append(point[0])
                ys.append(point[1])
    ax.set_xlim(min(xs), max(xs))
    ax.set_ylim(min(ys), max(ys))

    from matplotlib.collections import LineCollection, PolyCollection

    path = coastline_file()
    if path is not None:
        land, borders = _read_coastlines(path, _resolution_for(region))
        polygons = [p for ring in land for p in _plane_polygons(ring, projection) if len(p) >= 3]
        coasts = [line for ring in land for line in _plane_lines(ring, projection)]
        border_lines = [line for border in borders for line in _plane_lines(border, projection)]
        ax.add_collection(PolyCollection(polygons, facecolors="#f3efe4", edgecolors="none", zorder=1))
        ax.add_collection(LineCollection(coasts, colors="#6b6b6b", linewidths=0.6, zorder=2))
        ax.add_collection(LineCollection(border_lines, colors="#9a8f80", linewidths=0.5, linestyles=(0, (3, 2)),
                                         zorder=2))
    graticule = [line for lon in range(-180, 180, 10)
                 for line in _plane_lines([(lon, lat) for lat in range(-80, 81)], projection)]
    graticule += [line for lat in range(-80, 90, 10)
                  for line in _plane_lines([(lon, lat) for lon in range(-180, 181)], projection)]
    ax.add_collection(LineCollection(graticule, colors="#8fa9bf", linewidths=0.4, zorder=3))

    # The stations inside the frame, thinned in points on the figure.
    x0, x1 = ax.get_xlim()
    y0, y1 = ax.get_ylim()
    placed, planes = [], []
    for entry in entries:
        point = projection.forward(entry[1], entry[2])
        if point is not None and x0 <= point[0] <= x1 and y0 <= point[1] <= y1:
            placed.append(entry)
            planes.append(point)
    figure.canvas.draw_idle()
    to_points = 72.0 / figure.dpi
    display = [tuple(c * to_points for c in ax.transData.transform(p)) for p in planes]
    radius = thin if thin is not None else (_VALUE_THINNING if value else _STATION_PLOT_THINNING)
    kept = _thinned(placed, display, radius)
    placed = [placed[i] for i in kept]
    planes = [planes[i] for i in kept]

    if value is None:
        for entry, (x, y) in zip(placed, planes):
            report = entry[5]
            t, dd, z = _texts(report)
            saturated = report[1] is not None and report[2] is not None and report[1] - report[2] <= _SATURATED_DEPRESSION
            ax.plot(x, y, marker="o", markersize=5, markerfacecolor="k" if saturated else "w",
                    markeredgecolor="k", zorder=6)
            for text, offset, colour, align in ((t, (-4, 3), "#b00000", "right"), (dd, (-4, -9), "#006000", "right"),
                                                (z, (4, 3), "#000060", "left")):
                if text:
                    ax.annotate(text, (x, y), xytext=offset, textcoords="offset points", fontsize=7,
                                color=colour, ha=align, zorder=7)
            direction, speed = report[3], report[4]
            if direction is None or speed is None or speed * _KNOTS_PER_MS > 500:
                continue
            knots = speed * _KNOTS_PER_MS
            if knots < _CALM_KNOTS:
                ax.plot(x, y, marker="o", markersize=10, markerfacecolor="none", markeredgecolor="k", zorder=6)
                continue
            page = math.radians(direction + projection.north_angle(entry[1], entry[2]))
            ax.barbs([x], [y], [-knots * math.sin(page)], [-knots * math.cos(page)], length=6, linewidth=0.7,
                     flip_barb=entry[2] < 0, zorder=5)
        title = f"{level:g} hPa"
    else:
        values = [e[6] for e in placed] or [0.0]
        bounds = _class_scale(values)
        colours = ListedColormap(list(_PALETTE))
        norm = BoundaryNorm(bounds, colours.N)
        plain = [(p, e[6]) for p, e in zip(planes, placed) if not e[7]]
        flagged = [(p, e[6]) for p, e in zip(planes, placed) if e[7]]
        mappable = ax.scatter([p[0] for p, _ in plain], [p[1] for p, _ in plain], c=[v for _, v in plain],
                              cmap=colours, norm=norm, s=30, edgecolors="#222", linewidths=0.5, zorder=6)
        if flagged:
            ax.scatter([p[0] for p, _ in flagged], [p[1] for p, _ in flagged], facecolors="white",
                       edgecolors=[colours(norm(v)) for _, v in flagged], linewidths=2, s=30, zorder=6,
                       label=f"hollow: a flagged value ({len(flagged)})")
            ax.legend(loc="lower left", fontsize=8)
        names = {n.key: n for n in _schema.derived_names() + _schema.surface_names()}
        name = names.get(value)
        label = f"{name.label} ({name.unit})" if name is not None and name.unit else value
        figure.colorbar(mappable, ax=ax, boundaries=bounds, orientation="horizontal", fraction=0.05, pad=0.03,
                        label=label)
        title = value
    time = getattr(data, "time", None)
    source = getattr(data, "source", None) or ""
    ax.set_title(", ".join(part for part in (Path(source).name if source else "", str(time) if time else "", title)
                           if part), fontsize=11)
    ax.set_xlabel(projection.to_proj(), fontsize=7)
    return figure
