"""The map as a person sees it: the SVG of the example soundings rendered by
headless Chromium, and the screenshot checked for drawn land (its colour
over a good share of the frame), sea, and a dark station mark at the place
of every station the SVG lists.

usage: check_rendered_map.py TOOL SOURCE_DIR SCRATCH_DIR
Exit 77 (skipped) when no chromium is installed (Debian: chromium).
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib


def decode_png(data):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG, not interlaced."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "an unexpected PNG layout"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def near(colour, target, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def rendered(browser, tool, arguments, scratch, name):
    """The map's SVG text and its screenshot: (svg, width, height, rows)."""
    svg_path = os.path.join(scratch, name + ".svg")
    png_path = os.path.join(scratch, name + ".png")
    subprocess.run([tool, "map", *arguments, "-o", svg_path], check=True)
    svg = open(svg_path, encoding="utf-8").read()
    width, height = (round(float(v)) for v in re.search(r'width="([\d.]+)" height="([\d.]+)"', svg).groups())
    if os.path.exists(png_path):
        os.remove(png_path)
    subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    f"--screenshot={png_path}", f"--window-size={width},{height}", "file://" + os.path.abspath(svg_path)],
                   check=True, capture_output=True, timeout=120)
    return (svg, *decode_png(open(png_path, "rb").read()))


def frame_of(svg):
    return tuple(float(v) for v in re.search(
        r'class="sea" x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="([\d.]+)"', svg).groups())


def main():
    tool, source, scratch = sys.argv[1:4]
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        print("skipped: chromium is not installed (apt-get install chromium)")
        return 77
    os.makedirs(scratch, exist_ok=True)
    example = os.path.join(source, "examples", "sounding_type5.txt")
    svg, png_width, png_height, rows = rendered(browser, tool, ["--thin", "0", "--level", "700", example], scratch,
                                                "rendered")
    frame = frame_of(svg)
    left, top, frame_width, frame_height = frame
    inside = [rows[y][x] for y in range(int(top) + 2, int(top + frame_height) - 2, 3)
              for x in range(int(left) + 2, int(left + frame_width) - 2, 3)]
    land = sum(near(c, (0xf3, 0xef, 0xe4)) for c in inside) / len(inside)
    sea = sum(near(c, (0xdc, 0xec, 0xf7)) for c in inside) / len(inside)
    failures = []
    # The example's stations stand in central Asia: mostly land, some sea at the frame's edges.
    if land < 0.3:
        failures.append(f"land covers {land:.0%} of the frame")
    if sea > 0.6:
        failures.append(f"sea covers {sea:.0%} of the frame")
    places = re.findall(r'data-id="(\d+)"[^>]*transform="translate\(([\d.]+) ([\d.]+)\)"', svg)
    if not places:
        failures.append("the SVG lists no station")
    for identifier, x, y in places:
        cx, cy = round(float(x)), round(float(y))
        dark = any(sum(rows[cy + dy][cx + dx]) < 450 for dy in range(-4, 5) for dx in range(-4, 5)
                   if 0 <= cy + dy < png_height and 0 <= cx + dx < png_width)
        if not dark:
            failures.append(f"no station mark drawn at station {identifier} ({cx}, {cy})")
    print(f"{png_width}x{png_height}: land {land:.0%}, sea {sea:.0%} of the frame, {len(places)} stations")
    # A south polar map: Antarctica, a ring around the pole, is land at the pole (the frame's centre).
    svg, _, _, rows = rendered(browser, tool, ["--projection", "+proj=stere +lat_0=-90 +lat_ts=-71",
                                               "--extent", "-180,180,-90,-30", example], scratch, "south_pole")
    left, top, frame_width, frame_height = frame_of(svg)
    pole = rows[round(top + frame_height / 2)][round(left + frame_width / 2)]
    if not near(pole, (0xf3, 0xef, 0xe4)):
        failures.append(f"the south pole is drawn {pole}, not as land")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
