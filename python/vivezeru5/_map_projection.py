"""The map projections of `vivezeru5 map`, for the package's plots: Lambert
conformal conic, polar stereographic and equirectangular on a sphere of
6371 km, from the PROJ strings users know, and the rules that choose a
projection and a region from the stations when none is given.

The command-line tool's projections are C++ (tools/map/projection.cpp);
these are the same formulas in Python, so that the package needs no
compiled part beyond the reading library. Both are held against PROJ at the
same points (tests/map/check_projection.py and
python/tests/test_station_map.py), so they cannot drift apart unnoticed.
"""
import math
from typing import NamedTuple, Optional, Sequence, Tuple

EARTH_RADIUS = 6371000.0


def wrap_longitude(degrees: float) -> float:
    """Longitude in [-180, 180)."""
    return (degrees + 180.0) % 360.0 - 180.0


class Extent(NamedTuple):
    """Longitude and latitude bounds in degrees; west may exceed east across 180."""

    west: float
    east: float
    south: float
    north: float

    def longitude_span(self) -> float:
        span = (self.east - self.west + 720.0) % 360.0
        return 360.0 if span == 0 and self.east != self.west else span

    def central_longitude(self) -> float:
        return wrap_longitude(self.west + self.longitude_span() / 2)


class Projection:
    """A projection on the sphere; forward() gives metres east and north."""

    KINDS = ("lcc", "stere", "eqc")

    def __init__(self, kind="eqc", lat_1=0.0, lat_2=None, lat_0=0.0, lat_ts=None, lon_0=0.0, k_0=1.0,
                 x_0=0.0, y_0=0.0, R=EARTH_RADIUS):
        if kind not in self.KINDS:
            raise ValueError(f"unknown projection {kind!r} (projections: lcc, stere, eqc)")
        self.kind = kind
        self.lat_1 = float(lat_1)
        self.lat_2 = float(lat_1 if lat_2 is None else lat_2)
        self.lat_0 = float(lat_0)
        self.lat_ts = None if lat_ts is None else float(lat_ts)
        self.lon_0 = float(lon_0)
        self.k_0 = float(k_0)
        self.x_0 = float(x_0)
        self.y_0 = float(y_0)
        self.R = float(R)
        if kind == "lcc":
            if abs(self.lat_1 + self.lat_2) < 1e-9 or max(abs(self.lat_1), abs(self.lat_2)) >= 90:
                raise ValueError("+proj=lcc needs standard parallels on one side of the equator, short of the poles")
            phi1, phi2 = math.radians(self.lat_1), math.radians(self.lat_2)
            t1 = math.tan(math.pi / 4 + phi1 / 2)
            if abs(phi1 - phi2) < 1e-10:
                self._n = math.sin(phi1)
            else:
                self._n = math.log(math.cos(phi1) / math.cos(phi2)) / math.log(math.tan(math.pi / 4 + phi2 / 2) / t1)
            self._rf = self.R * math.cos(phi1) * t1 ** self._n / self._n
            self._rho0 = self._rf / math.tan(math.pi / 4 + math.radians(self.lat_0) / 2) ** self._n
        elif kind == "stere":
            if abs(self.lat_0) != 90:
                raise ValueError("+proj=stere is drawn polar only: give +lat_0=90 or +lat_0=-90")
            ts = None if self.lat_ts is None else math.radians(abs(self.lat_ts))
            if ts is not None and abs(ts - math.pi / 2) > 1e-10:
                self._polar = self.R * (1 + math.sin(ts))
            else:
                self._polar = 2 * self.R * self.k_0

    @classmethod
    def from_proj(cls, text: str) -> "Projection":
        """The projection a PROJ string names ("+proj=lcc +lat_1=30 ...")."""
        options = {}
        kind = None
        numeric = {"lat_1", "lat_2", "lat_0", "lat_ts", "lon_0", "k_0", "x_0", "y_0", "R"}
        for word in text.split():
            if not word.startswith("+"):
                raise ValueError(f"{word!r} is not a +key=value parameter")
            key, _, value = word[1:].partition("=")
            if key == "proj":
                kind = value
            elif key in numeric or key in ("k", "a"):
                try:
                    number = float(value)
                except ValueError:
                    raise ValueError(f"+{key} needs a number") from None
                options[{"k": "k_0", "a": "R"}.get(key, key)] = number
            elif key == "ellps" and value == "sphere" or key in ("no_defs", "type", "wktext", "over") \
                    or key == "units" and value == "m":
                continue
            elif key in ("ellps", "datum", "b", "rf", "f"):
                raise ValueError(f"the map is drawn on a sphere: give +R=6371000 instead of {word}")
            else:
                raise ValueError(f"unknown parameter {word}")
        if kind is None:
            raise ValueError("no +proj= (projections: lcc, stere, eqc)")
        return cls(kind, **options)

    def to_proj(self) -> str:
        if self.kind == "lcc":
            text = f"+proj=lcc +lat_1={self.lat_1:.10g} +lat_2={self.lat_2:.10g} +lat_0={self.lat_0:.10g}"
        elif self.kind == "stere":
            text = f"+proj=stere +lat_0={self.lat_0:.10g}" + (
                f" +lat_ts={self.lat_ts:.10g}" if self.lat_ts is not None else f" +k_0={self.k_0:.10g}")
        else:
            text = f"+proj=eqc +lat_ts={self.lat_ts or 0:.10g} +lat_0={self.lat_0:.10g}"
        text += f" +lon_0={self.lon_0:.10g}"
        if self.x_0 or self.y_0:
            text += f" +x_0={self.x_0:.10g} +y_0={self.y_0:.10g}"
        return text + f" +R={self.R:.10g}"

    def forward(self, lon: float, lat: float) -> Optional[Tuple[float, float]]:
        """Metres east and north on the plane; None where there is no image."""
        lam = math.radians(wrap_longitude(lon - self.lon_0))
        phi = math.radians(max(-90.0, min(90.0, lat)))
        if self.kind == "lcc":
            t = math.tan(math.pi / 4 + phi / 2)
            if (self._n > 0 and t <= 1e-10) or (self._n < 0 and not abs(phi) < math.pi / 2 - 1e-10):
                return None
            rho = 0.0 if abs(abs(phi) - math.pi / 2) < 1e-10 else self._rf / t ** self._n
            x, y = rho * math.sin(self._n * lam), self._rho0 - rho * math.cos(self._n * lam)
        elif self.kind == "stere":
            north = self.lat_0 > 0
            rho = self._polar * math.tan(math.pi / 4 - (phi if north else -phi) / 2)
            if not math.isfinite(rho) or rho > 1e3 * self.R:
                return None
            x = rho * math.sin(lam)
            y = -rho * math.cos(lam) if north else rho * math.cos(lam)
        else:
            x = self.R * math.cos(math.radians(self.lat_ts or 0.0)) * lam
            y = self.R * (phi - math.radians(self.lat_0))
        return x + self.x_0, y + self.y_0

    def north_angle(self, lon: float, lat: float) -> float:
        """Degrees clockwise from the plane's +y axis at which the meridian runs north."""
        lam = wrap_longitude(lon - self.lon_0)
        if self.kind == "lcc":
            return -self._n * lam
        if self.kind == "stere":
            return -lam if self.lat_0 > 0 else lam
        return 0.0


def choose_projection(extent: Extent) -> Projection:
    """As the tool chooses: polar stereographic reaching 80 degrees (or poleward
    of 45 across more than 120 of longitude), equirectangular across the
    equator or more than 150 of longitude, else Lambert conformal conic with
    standard parallels a sixth of the way in from the edges."""
    span = extent.longitude_span()
    lon_0 = _round_half_away(extent.central_longitude())
    if extent.north >= 80 or (extent.south >= 45 and span > 120):
        return Projection("stere", lat_0=90, lat_ts=60, lon_0=lon_0)
    if extent.south <= -80 or (extent.north <= -45 and span > 120):
        return Projection("stere", lat_0=-90, lat_ts=-60, lon_0=lon_0)
    if span > 150 or (extent.south < 10 and extent.north > -10):
        middle = (extent.south + extent.north) / 2
        return Projection("eqc", lat_ts=_round_half_away(max(-60.0, min(60.0, middle))), lon_0=lon_0)
    sixth = (extent.north - extent.south) / 6
    lat_1 = _round_half_away(extent.south + sixth)
    lat_2 = _round_half_away(extent.north - sixth)
    if abs(lat_1 + lat_2) < 1:
        lat_1 = lat_2 = max(lat_2, 10.0) if extent.north > 0 else min(lat_1, -10.0)
    return Projection("lcc", lat_1=lat_1, lat_2=lat_2,
                      lat_0=_round_half_away((extent.south + extent.north) / 2), lon_0=lon_0)


def _round_half_away(value: float) -> float:
    """std::round: halves away from zero (Python's round goes to even)."""
    return math.copysign(math.floor(abs(value) + 0.5), value)


def extent_around(places: Sequence[Tuple[float, float]]) -> Extent:
    """As the tool: the shortest span of longitudes holding every place and
    their latitudes, widened by a tenth of the span and at least 3 degrees;
    10 degrees about a lone place; the globe when there is none."""
    good = [(wrap_longitude(lon), lat) for lon, lat in places
            if math.isfinite(lon) and math.isfinite(lat) and abs(lat) <= 90]
    if not good:
        return Extent(-180.0, 180.0, -90.0, 90.0)
    lons = sorted(lon for lon, _ in good)
    south, north = min(lat for _, lat in good), max(lat for _, lat in good)
    gap, west, east = lons[0] + 360 - lons[-1], lons[0], lons[-1]
    for a, b in zip(lons, lons[1:]):
        if b - a > gap:
            gap, west, east = b - a, b, a
    span = (east - west + 360) % 360
    lon_margin = 10.0 if span == 0 else max(3.0, 0.1 * span)
    lat_margin = 10.0 if north == south else max(3.0, 0.1 * (north - south))
    extent = Extent(west - lon_margin, east + lon_margin, max(-90.0, south - lat_margin), min(90.0, north + lat_margin))
    if span + 2 * lon_margin >= 360:
        extent = Extent(-180.0, 180.0, extent.south, extent.north)
    return Extent(wrap_longitude(extent.west), 180.0 if extent.east == 180 else wrap_longitude(extent.east),
                  extent.south, extent.north)
