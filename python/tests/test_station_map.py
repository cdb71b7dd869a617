"""vivezeru5.plot.station_map and its projections: the formulas against PROJ
at the points the tool's projections are held to (tests/map), the rules the
tool states for the station model's texts and for the region, and the
figure drawn from the bundled example."""
import math

import pytest

from vivezeru5 import _map_projection as mp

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
    south, north = -80, 80
    if "+lat_0=90" in projection:
        south, north = 0, 90
    elif "+lat_0=-90" in projection:
        south, north = -90, 0
    elif "lcc" in projection and "lat_1=-" in projection:
        south, north = -80, 10
    elif "lcc" in projection:
        south, north = -10, 80
    return [(lon, lat) for lon in range(-180, 180, 15) for lat in range(south, north + 1, 10)
            if not ("lcc" in projection and abs(lat) == 90)]


@pytest.mark.parametrize("text", PROJECTIONS)
def test_projection_agrees_with_proj_to_a_millimetre(text):
    pyproj = pytest.importorskip("pyproj")
    ours = mp.Projection.from_proj(text)
    theirs = pyproj.Proj(text)
    for lon, lat in points_for(text):
        x, y = ours.forward(lon, lat)
        tx, ty = theirs(lon, lat)
        assert abs(x - tx) < 1e-3 and abs(y - ty) < 1e-3, (lon, lat, x, y, tx, ty)
        if abs(lat) < 90:
            gamma = theirs.get_factors(lon, lat).meridian_convergence
            assert abs((ours.north_angle(lon, lat) + gamma + 180) % 360 - 180) < 1e-6, (lon, lat)


# The same literal rows as the tool's table test (tests/map/map_test.cpp).
@pytest.mark.parametrize("text, lon, lat, x, y", [
    ("+proj=lcc +lat_1=30 +lat_2=60 +lat_0=50 +lon_0=10", 25, 40, 1232488.298, -959396.896),
    ("+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-105", -105, 60, 0, -3185500.000),  # R/2 exactly
    ("+proj=eqc", 10, 50, 1111949.266, 5559746.332),
])
def test_projection_literal_rows(text, lon, lat, x, y):
    px, py = mp.Projection.from_proj(text).forward(lon, lat)
    assert abs(px - x) < 1e-3 and abs(py - y) < 1e-3


@pytest.mark.parametrize("text", ["+proj=merc", "+lat_1=30", "+proj=lcc +lat_1=30 +lat_2=-30",
                                  "+proj=stere +lat_0=45", "+proj=lcc +lat_1=30 +ellps=WGS84", "proj=eqc"])
def test_projection_refused(text):
    with pytest.raises(ValueError):
        mp.Projection.from_proj(text)


def test_region_and_choice_follow_the_tools_rules():
    across = mp.extent_around([(170, 50), (-170, 60)])
    assert across == (167, -167, 47, 63)
    assert across.longitude_span() == 26
    assert mp.extent_around([(10, 45), (math.nan, 3)]) == (0, 20, 35, 55)
    assert mp.choose_projection(mp.Extent(-10, 30, 35, 70)).to_proj() == \
        "+proj=lcc +lat_1=41 +lat_2=64 +lat_0=53 +lon_0=10 +R=6371000"
    assert mp.choose_projection(mp.Extent(-180, 180, 50, 90)).kind == "stere"
    assert mp.choose_projection(mp.Extent(90, 150, -10, 30)).kind == "eqc"


@pytest.mark.parametrize("report, texts", [
    ((564, -21.4, -24.8, None, None), ("-21", "3.4", "564")),
    ((587, -9, -20, None, None), ("-9", "11", "587")),
    ((152, -0.5, -5.5, None, None), ("0", "5.0", "152")),
    ((1086, -50, None, None, None), ("-50", "", "086")),
    ((None, None, None, None, None), ("", "", "")),
])
def test_station_model_texts(report, texts):
    from vivezeru5 import plot
    assert plot._texts(report) == texts


def test_level_interpolated_never_extrapolated():
    from vivezeru5 import plot
    levels = [(850, 150, 10, 5, 90, 10), (700, 300, 0, -10, 180, 10)]
    assert plot._level_report(levels, 775, False) is None
    assert plot._level_report(levels, 900, True) is None
    weight = math.log(775 / 850) / math.log(700 / 850)
    height, t, td, direction, speed = plot._level_report(levels, 775, True)
    assert t == pytest.approx(10 - 10 * weight)
    assert speed == pytest.approx(10 * math.hypot(1 - weight, weight))
    assert direction == pytest.approx(90 + math.degrees(math.atan2(weight, 1 - weight)))


def test_station_map_draws_the_example(examples):
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    import vivezeru5
    from vivezeru5 import plot

    sounding = vivezeru5.read(examples / "sounding_type5.txt")
    figure, ax = plt.subplots()
    assert plot.station_map(sounding, level=500, ax=ax, thin=0) is figure
    texts = [t.get_text() for t in ax.texts]
    # Station 10001 at 500 hPa: T -9, T - Td 11, height 587 dam; no missing value written.
    assert {"-9", "11", "587"} <= set(texts)
    assert not any("9999" in t for t in texts)
    assert "500 hPa" in ax.get_title()
    if plot.coastline_file() is not None:
        assert ax.collections, "no land drawn"
    plt.close(figure)
    figure = plot.station_map(sounding, value="cape_jkg", projection="+proj=eqc +lon_0=100")
    assert figure.axes[0].get_xlabel().startswith("+proj=eqc")
    plt.close(figure)


def test_station_map_takes_a_parameter_as_the_frame_has_it(examples):
    import vivezeru5
    from vivezeru5 import plot

    sounding = vivezeru5.read(examples / "sounding_type5.txt")
    frame = sounding.to_dataframe(parameters=True)
    drawn = plot._stations(sounding, 500, "ml_cape_jkg", False)
    expected = [(row.station_id, row.ml_cape_jkg, row.ml_cape_jkg_flag or "")
                for row in frame.itertuples() if not math.isnan(row.ml_cape_jkg)]
    assert [(entry[0], entry[6], entry[7]) for entry in drawn] == expected
    assert expected, "the example has a mixed-layer CAPE to draw"
