"""The map projections held against PROJ (pyproj, or the proj program) on
the sphere of 6371 km: positions to a millimetre at points across each
projection's domain, and the north angle against the meridian convergence
PROJ reports (its 'meridian_convergence' factor: the angle from grid north
to true north, so the map's north angle is its negative).

usage: check_projection.py POINTS-PROGRAM
Exit 77 (skipped) when neither pyproj nor the proj program is there."""
import shutil
import subprocess
import sys

PROJECTIONS = [
    "+proj=lcc +lat_1=30 +lat_2=60 +lat_0=50 +lon_0=10 +R=6371000",
    "+proj=lcc +lat_1=25 +lat_2=25 +lat_0=25 +lon_0=-95 +x_0=1000 +y_0=-2000 +R=6371000",
    "+proj=lcc +lat_1=-20 +lat_2=-45 +lat_0=-30 +lon_0=135 +R=6371000",
    "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-105 +R=6371000",
    "+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=0 +R=6371000",
    "+proj=stere +lat_0=90 +k_0=0.994 +lon_0=0 +R=6371000",
    "+proj=eqc +R=6371000",
    "+proj=eqc +lat_ts=45 +lat_0=10 +lon_0=100 +R=6371000",
]

def points_for(projection):
    """Points across the projection's domain: every 15 degrees of longitude
    and 10 of latitude, in the hemisphere a conic or polar map shows."""
    south, north = -80, 80
    if "+lat_0=90" in projection:
        south, north = 0, 90
    elif "+lat_0=-90" in projection:
        south, north = -90, 0
    elif "lcc" in projection and "lat_1=-" in projection:
        south, north = -80, 10
    elif "lcc" in projection:
        south, north = -10, 80
    return [(lon, lat) for lon in range(-180, 180, 15) for lat in range(south, north + 1, 10)] + [
        (10.5, 50.25), (-179.999, 45.0), (179.999, 45.0)]

def ours(program, projection, points):
    text = "".join(f"{lon} {lat}\n" for lon, lat in points)
    out = subprocess.run([program, projection], input=text, capture_output=True, text=True, check=True).stdout
    return [tuple(float(v) for v in line.split()) for line in out.splitlines()]

def main():
    program = sys.argv[1]
    try:
        import pyproj
    except ImportError:
        pyproj = None
    if pyproj is None and shutil.which("proj") is None:
        print("skipped: neither pyproj nor the proj program is installed")
        return 77
    failures = 0
    checked = 0
    for projection in PROJECTIONS:
        points = points_for(projection)
        mine = ours(program, projection, points)
        if pyproj is not None:
            proj = pyproj.Proj(projection)
            theirs = [proj(lon, lat) for lon, lat in points]
            factors = [proj.get_factors(lon, lat) for lon, lat in points]
            convergence = [f.meridian_convergence for f in factors]
        else:
            text = "".join(f"{lon} {lat}\n" for lon, lat in points)
            out = subprocess.run(["proj", "-f", "%.6f"] + projection.split(), input=text,
                                 capture_output=True, text=True, check=True).stdout
            theirs = [tuple(float(v) for v in line.split()[:2]) for line in out.splitlines()]
            convergence = [None] * len(points)
        for (lon, lat), (x, y, angle), (tx, ty), gamma in zip(points, mine, theirs, convergence):
            if abs(lat) == 90 and ("lcc" in projection):
                continue
            checked += 1
            if abs(x - tx) > 1e-3 or abs(y - ty) > 1e-3:
                print(f"{projection}: ({lon}, {lat}) -> ({x:.4f}, {y:.4f}), PROJ ({tx:.4f}, {ty:.4f})")
                failures += 1
            if gamma is not None and abs(lat) < 90 and abs((angle + gamma + 180) % 360 - 180) > 1e-6:
                print(f"{projection}: ({lon}, {lat}) north angle {angle:.9f}, PROJ convergence {gamma:.9f}")
                failures += 1
    print(f"{checked} points in {len(PROJECTIONS)} projections, {failures} disagreements")
    return 1 if failures else 0

if __name__ == "__main__":
    sys.exit(main())
