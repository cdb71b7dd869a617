"""Profiles as xarray users reach for them: the backend `vivezeru5`,
soundings selected by station, the padded view, profiles on pressure
levels, and the levels of an archive as a Dask frame."""
import math

import pytest

import vivezeru5
from conftest import REAL, real_file

xarray = pytest.importorskip("xarray", reason="python3-xarray is not installed")
numpy = pytest.importorskip("numpy")

OUN = 72357  # the four OUN soundings of the real archive share this id


@pytest.mark.parametrize("name, format_name", [("sounding_type5.txt", "type5"),
                                               ("sounding_type5_decimal.txt", "type5-plain"),
                                               ("sounding_rozedu.txt", "rozedu"),
                                               ("surface_type1.txt", "surface")])
def test_backend_opens_what_to_xarray_gives(examples, name, format_name):
    path = examples / name
    opened = xarray.open_dataset(path, engine="vivezeru5", backend_kwargs={"format": format_name})
    xarray.testing.assert_identical(opened, vivezeru5.read(path, format=format_name).to_xarray())
    assert opened.attrs["featureType"] == ("point" if format_name == "surface" else "profile")


def test_backend_recognises_files_and_passes_honest(examples, tmp_path):
    path = examples / "sounding_type5.txt"
    assert xarray.open_dataset(path).attrs["source"].startswith("read by vivezeru5")  # no engine named
    # station 10003's surface is above 900 hPa: no K index, NaN when honest, the block's 0 otherwise
    assert math.isnan(xarray.open_dataset(path, engine="vivezeru5")["k_index_c"].values[2])
    assert xarray.open_dataset(path, engine="vivezeru5", backend_kwargs={"honest": False})["k_index_c"].values[2] == 0
    from vivezeru5._xarray_backend import VivezeruBackendEntrypoint

    text = tmp_path / "notes.txt"
    text.write_text("no station data here\n")
    guesses = [VivezeruBackendEntrypoint().guess_can_open(str(candidate))
               for candidate in (path, text, tmp_path / "absent.txt", tmp_path)]
    assert guesses == [True, False, False, False]


def test_many_files_concatenate_profiles():
    files = sorted(str(path) for path in (REAL / "type5_int").glob("*.txt")) if REAL.exists() else []
    if not files:
        real_file("type5_int")
    dataset = xarray.open_mfdataset(files, engine="vivezeru5", padded=True, combine="nested", concat_dim="profile")
    assert dataset.sizes["profile"] == len(files) == 18  # one station a file
    oun = dataset.sel(profile=dataset.station_id == OUN)
    assert [str(time)[:13] for time in oun["time"].values] == ["1999-05-04T00", "2011-05-22T12", "2013-01-20T12",
                                                               "2023-05-22T12"]


def test_stations_selected_by_id_and_padded():
    sounding = vivezeru5.read(real_file("type5_int.txt"))
    dataset = sounding.to_xarray()
    assert dataset["station_id"].dims == dataset["time"].dims == ("profile",)
    assert {"station_id", "time"} <= set(dataset.coords) and dataset["profile"].attrs["cf_role"] == "profile_id"
    assert dataset.sel(profile=dataset.station_id == OUN)["sounding"].values.tolist() == [0, 1, 2, 6]
    padded = sounding.profile_view()
    counts = [station.level_count for station in sounding]
    assert padded["temperature_c"].shape == (18, max(counts))
    assert padded["level_count"].values.tolist() == counts
    # padding after a profile's last level, its own levels in place
    first = sounding[0].levels
    assert padded["temperature_c"].values[0, :counts[0]].tolist() == first[:, 2].tolist()
    assert numpy.isnan(padded["pressure_hpa"].values[0, counts[0]:]).all()


TWO_LAYERS = ("diamond 5 layers\n26 5 1 12 2\n"
              "1 10 50 100 18\n1000 11 20 10 270 10\n800 195 4 -6 360 10\n500 560 -20 -30 300 20\n"
              "2 10 50 100 18\n1000 11 20 10 270 10\n800 195 -9999 -6 360 10\n500 560 -20 -30 300 20\n")
WANTED = [1050, 1000, 900, 800, 400]
NAN = math.nan

# (station, pressure) -> (height, T, Td, direction, speed), worked by hand:
# 900 hPa lies ln(900/1000) / ln(800/1000) = 0.4721647 of the way from 1000
# to 800 hPa; T 20 + 0.4721647 (4 - 20) = 12.44536; the wind from 270 at 10
# is u 10, v 0, from 360 at 10 u 0, v -10: u 5.278353, v -4.721647, so from
# 311.8136 degrees at 7.082017 m/s.
HAND_WORKED = [
    (0, 1050, (NAN, NAN, NAN, NAN, NAN)),  # below the surface
    (0, 1000, (11, 20, 10, 270, 10)),  # the surface itself
    (0, 900, (97.87831, 12.44536, 2.445364, 311.8136, 7.082017)),
    (0, 800, (195, 4, -6, 360, 10)),
    (0, 400, (NAN, NAN, NAN, NAN, NAN)),  # above the top
    (1, 900, (97.87831, NAN, 2.445364, 311.8136, 7.082017)),  # T missing at 800: not reached over
    (1, 800, (195, NAN, -6, 360, 10)),
]


@pytest.fixture
def on_levels(write_file):
    return vivezeru5.read(write_file(TWO_LAYERS)).to_xarray(pressure_levels=WANTED)


@pytest.mark.parametrize("station, pressure, expected", HAND_WORKED)
def test_pressure_levels_hand_worked(on_levels, station, pressure, expected):
    row = on_levels.isel(profile=station).sel(pressure_hpa=pressure)
    got = [float(row[name]) for name in vivezeru5.LEVEL_COLUMNS[1:]]
    assert got == pytest.approx(list(expected), rel=1e-6, nan_ok=True)


# (sounding of type5_int.txt, pressure) -> (height, T, Td, direction, speed), by hand
REAL_ROWS = [
    # OUN 2011-05-22: 900 hPa lies 0.5543212 of the way from 905 hPa (91 dam,
    # 19, 19, from 205 at 19) to 896 hPa (100 dam, 19, 19, from 209 at 20):
    # height 95.98889, the wind through u and v from 207.2679 at 19.54262
    (1, 900, (95.98889, 19, 19, 207.2679, 19.54262)),
    # SBSN: the surface at 1002 hPa has no height (9999); 1000 hPa has 7 dam
    (5, 1001, (NAN, 29, 24, 0, 2)),
    (5, 1003, (NAN, NAN, NAN, NAN, NAN)),  # below the surface
]


@pytest.mark.parametrize("sounding, pressure, expected", REAL_ROWS)
def test_pressure_levels_of_real_soundings_worked_by_hand(sounding, pressure, expected):
    frame = vivezeru5.read(real_file("type5_int.txt")).levels_dataframe(pressure_levels=[pressure])
    row = frame[frame["sounding"] == sounding]
    assert row["pressure_hpa"].tolist() == [pressure]
    got = row[list(vivezeru5.LEVEL_COLUMNS[1:])].iloc[0].tolist()
    assert got == pytest.approx(list(expected), rel=1e-6, nan_ok=True)


MANDATORY = [1000, 925, 850, 700, 500, 400, 300, 250, 200, 150, 100]


def test_mandatory_levels_keep_their_values_exactly():
    sounding = vivezeru5.read(real_file("type5_int.txt"))
    dataset = sounding.to_xarray(pressure_levels=MANDATORY)
    own = sounding.to_xarray()
    checked = 0
    for profile, station in enumerate(sounding):
        start = int(own["row_size"].values[:profile].sum())
        for level, pressure in enumerate(station.levels[:, 0].tolist()):
            if pressure in MANDATORY:
                for name in vivezeru5.LEVEL_COLUMNS[1:]:  # after pressure, the dimension
                    got = dataset[name].values[profile, MANDATORY.index(pressure)]
                    want = own[name].values[start + level]
                    assert got == want or (math.isnan(got) and math.isnan(want)), (station, pressure, name)
                checked += 1
        below = [p for p in MANDATORY if p > station.levels[0, 0]]
        assert numpy.isnan(dataset["temperature_c"].values[profile, :len(below)]).all()
    assert checked >= 100


def test_dask_levels_frame_is_the_archives():
    dd = pytest.importorskip("dask.dataframe")
    import pandas
    import vivezeru5.dask

    folder = real_file(".")
    import warnings

    with warnings.catch_warnings():
        warnings.simplefilter("ignore", vivezeru5.VivezeruWarning)
        want = vivezeru5.read_many(folder, errors="skip").levels_dataframe()
        frame = vivezeru5.dask.read_archive(folder, errors="skip", levels=True, files_per_partition=16)
        stations = vivezeru5.dask.read_archive(folder, errors="skip", files_per_partition=16)
        assert isinstance(frame, dd.DataFrame) and frame.npartitions == stations.npartitions > 1
        assert dict(frame.dtypes) == dict(want.dtypes)
        got = frame.compute(scheduler="synchronous").reset_index(drop=True)
    pandas.testing.assert_frame_equal(got, want)
    assert len(got) > 10000
