#!/usr/bin/env python3
"""Converts the Natural Earth land and country outlines of the world-atlas
package (TopoJSON, 1:110m and 1:50m) into coastlines.txt, the compact file
the map command reads. Run once at development time:

    cd "$(mktemp -d)" && npm pack world-atlas && tar xzf world-atlas-*.tgz
    python3 tools/map/data/convert_world_atlas.py package tools/map/data/coastlines.txt

The file: a header line, then per resolution a line "resolution NAME", a line
"land" followed by one ring a line, a line "borders" followed by one line a
line (borders between two countries: the arcs two countries share), and
"end". Each ring or line is its point count, then the first point and the
differences to each next one, in hundredths of a degree (longitude, latitude):
quantised integers, so the file stays small and reads the same everywhere.
"""
import json
import os
import sys

STEP = 100  # points per degree


def decoded_arcs(topology):
    scale = topology["transform"]["scale"]
    translate = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale[0] + translate[0], y * scale[1] + translate[1]))
        arcs.append(points)
    return arcs


def arc_points(arcs, index):
    return arcs[index] if index >= 0 else list(reversed(arcs[~index]))


def ring_of(arcs, indexes):
    points = []
    for index in indexes:
        part = arc_points(arcs, index)
        points.extend(part if not points else part[1:])
    return points


def polygons_of(geometry):
    if geometry["type"] == "Polygon":
        return [geometry["arcs"]]
    if geometry["type"] == "MultiPolygon":
        return geometry["arcs"]
    if geometry["type"] == "GeometryCollection":
        return [p for g in geometry["geometries"] for p in polygons_of(g)]
    return []


MIN_STEP = 5  # hundredths of a degree: points closer to the last one kept are dropped (about 5 km)


def quantised(points):
    result = []
    for number, (lon, lat) in enumerate(points):
        q = (round(lon * STEP), round(lat * STEP))
        last = number == len(points) - 1
        if not result or (abs(q[0] - result[-1][0]) + abs(q[1] - result[-1][1]) >= (1 if last else MIN_STEP)):
            result.append(q)
    return result


def encoded(points):
    values = [len(points), points[0][0], points[0][1]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        values += [x1 - x0, y1 - y0]
    return " ".join(str(v) for v in values)


def land_rings(topology):
    arcs = decoded_arcs(topology)
    rings = []
    for polygon in polygons_of(topology["objects"]["land"]):
        for ring in polygon:
            points = quantised(ring_of(arcs, ring))
            if len(points) >= 4:
                rings.append(points)
    return rings


def border_lines(topology):
    """The arcs two different countries share: the borders between them."""
    arcs = decoded_arcs(topology)
    users = {}
    for number, country in enumerate(topology["objects"]["countries"]["geometries"]):
        for polygon in polygons_of(country):
            for ring in polygon:
                for index in ring:
                    users.setdefault(index if index >= 0 else ~index, set()).add(number)
    lines = []
    for index in sorted(users):
        if len(users[index]) > 1:
            points = quantised(arcs[index])
            if len(points) >= 2:
                lines.append(points)
    return lines


def main():
    package, output = sys.argv[1], sys.argv[2]
    lines = ["vivezeru5-coastlines 1 hundredths-of-degree Natural-Earth-via-world-atlas"]
    for resolution in ("110m", "50m"):
        with open(os.path.join(package, f"land-{resolution}.json")) as f:
            land = json.load(f)
        with open(os.path.join(package, f"countries-{resolution}.json")) as f:
            countries = json.load(f)
        lines.append(f"resolution {resolution}")
        lines.append("land")
        lines += [encoded(r) for r in land_rings(land)]
        lines.append("borders")
        lines += [encoded(l) for l in border_lines(countries)]
        lines.append("end")
    with open(output, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
