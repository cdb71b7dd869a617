"""Quality flags, honest values, validity problems and format recognition."""
import contextlib
import gzip
import importlib.util
import io
import math
import os
import warnings
from pathlib import Path

import pytest

import vivezeru5

DATA = Path(__file__).resolve().parent / "data"
from conftest import REAL, real_file  # noqa: E402
ML, NR, NO_LFC, NO_EL, PD = "missing_level", "not_reached", "no_lfc", "el_not_found", "parcel_disagrees"
BELOW_LCL = "lfc_below_lcl"
MEANS_NOTHING = {ML, NR, "nan", NO_LFC}
ONE_STEP = {"showalter_index_k": PD, "surface_lifted_index_k": PD}
ALL_NOT_REACHED = {name: NR for name in vivezeru5.DERIVED_NAMES}
PARCEL = ("lfc_pressure_hpa", "lfc_temperature_c", "lfc_height_dam", "el_pressure_hpa", "cape_jkg", "cin_jkg",
          "bulk_richardson_number")

# station of data/flag_cases.txt -> the flagged values (every other value unflagged), checked by hand
FLAG_CASES = [
    # no 500 hPa level; LFC at 873 hPa, still buoyant at the top (400 hPa): no EL
    (1, {"k_index_c": ML, "total_totals_c": ML, "sweat_index": ML, "showalter_index_k": ML,
         "surface_lifted_index_k": ML, "el_pressure_hpa": NR, "cape_jkg": NO_EL, "bulk_richardson_number": NO_EL,
         "parcel_lifted_index_k": ML, "parcel_showalter_index_k": ML}),
    # surface at 900 hPa: the indices are left at 0; the one-step indices
    # have the other sign than their parcels
    (2, {"k_index_c": NR, "total_totals_c": NR, "sweat_index": NR, **ONE_STEP}),
    # surface at 800 hPa, so no 850 hPa level, and the indices are not formed;
    # no LFC: CAPE 0 is a value, CIN the whole sounding's; the one-step lifted
    # index, 9.95 K, lies 7.9 K from its parcel's (2.00 K; textbook 2.02 K)
    (3, {"k_index_c": NR, "total_totals_c": NR, "sweat_index": NR, "showalter_index_k": ML,
         "parcel_showalter_index_k": ML, "surface_lifted_index_k": PD,
         "lfc_pressure_hpa": NR, "lfc_temperature_c": NR, "lfc_height_dam": NR, "el_pressure_hpa": NR,
         "cin_jkg": NO_LFC, "bulk_richardson_number": NR}),
    # no levels at all
    (4, ALL_NOT_REACHED),
    # surface dew point -9999
    (5, {"showalter_index_k": PD, "lcl_pressure_hpa": ML, "lcl_temperature_c": ML, "lcl_height_dam": ML,
         "surface_lifted_index_k": ML, "parcel_lifted_index_k": ML, **{name: ML for name in PARCEL}}),
    # 850 hPa wind speed -9999: SWEAT and the mean wind, and the bulk Richardson
    # number formed from that mean wind (missing_level comes before el_not_found)
    (6, {"sweat_index": ML, "mean_wind_direction_deg": ML, "mean_wind_speed_ms": ML, "el_pressure_hpa": NR,
         "cape_jkg": NO_EL, "bulk_richardson_number": ML, **ONE_STEP}),
    # 700 hPa temperature -9999 ends the freezing-level search, and the positive
    # area, summed from the LFC at 873 hPa, walks through it; negative CAPE
    # leaves no Richardson number
    (7, {"freezing_height_dam": ML, "freezing_pressure_hpa": ML, "k_index_c": ML, "mean_wind_direction_deg": ML,
         "mean_wind_speed_ms": ML, "el_pressure_hpa": NR, "cape_jkg": ML, "bulk_richardson_number": NR,
         **ONE_STEP}),
]


def expected_flags(flagged):
    return {name: flagged.get(name) for name in vivezeru5.DERIVED_NAMES}


@pytest.mark.parametrize("station_id, flagged", FLAG_CASES)
def test_flags_of_made_up_stations(station_id, flagged):
    sounding = vivezeru5.read(DATA / "flag_cases.txt")
    station = next(s for s in sounding.stations if s.id == station_id)
    assert station.flags == expected_flags(flagged)


# real soundings of the issue: file -> flagged values of its first station (a
# subset), and the levels edited in a copy: pressure -> {value: written}
HEIGHTS_9999 = {"height": 9999}
REAL_CASES = [
    ("type5_int/JAN_2000072700.txt", {"k_index_c": ML, "total_totals_c": ML, "sweat_index": ML,
                                      "showalter_index_k": ML}),
    ("type5_int/BRW_2010060100.txt", {"cin_jkg": NO_LFC, "cape_jkg": None, "lfc_pressure_hpa": NR}),
    ("type5_int/OAX_2014061619.txt", {"surface_lifted_index_k": PD, "showalter_index_k": PD}),
    ("type5_int/OAX_2014061619.txt", {"cape_jkg": NO_EL, "el_pressure_hpa": NR, "bulk_richardson_number": NO_EL}),
    ("rozedu/OAX_2014061619.txt", {"cape_jkg": NO_EL, "el_pressure_hpa": NR}),
    # the LFC at 648 hPa lies under the LCL at 639.3 hPa; CIN and CAPE end and start there
    ("rozedu/FGZ_2003090800.txt", {"lfc_pressure_hpa": BELOW_LCL, "cin_jkg": BELOW_LCL, "cape_jkg": BELOW_LCL}),
    ("type5_int/MFL_2003060700.txt", {"lfc_pressure_hpa": BELOW_LCL, "el_pressure_hpa": None}),  # 922 under 920.7 hPa
    # 3,061 J/kg of CAPE: the one-step indices (+16.23 and +6.24 K) against their
    # parcels lifted along the moist adiabat (-6.77 and -0.09 K)
    ("rozedu/OUN_2011052212.txt", {"surface_lifted_index_k": PD, "showalter_index_k": PD,
                                   "parcel_lifted_index_k": None, "parcel_showalter_index_k": None}),
    # 850 hPa below ground: the 850 hPa parcel's index is formed from missing values
    ("type5_int/DNR_2001060800.txt", {"showalter_index_k": ML, "parcel_showalter_index_k": ML,
                                      "parcel_lifted_index_k": None}),
    # the temperature of 779 hPa missing: colder than any parcel, so the LFC
    # scan from 790 hPa stops at 789 hPa (732 before) at -888.68 °C, and CAPE,
    # summed from there, is -1,738.02 J/kg
    ("type5_int/OUN_1999050400.txt", {"lfc_pressure_hpa": ML, "lfc_temperature_c": ML, "lfc_height_dam": ML,
                                      "cape_jkg": ML, "cin_jkg": ML}, {779: {"temperature": -9999}}),
    # four significant heights missing around the LFC: its height 3,192.79 dam, CIN -24,808.59 J/kg
    ("type5_int/OUN_1999050400.txt", {"lcl_height_dam": None, "lfc_height_dam": ML, "cin_jkg": ML},
     {868: HEIGHTS_9999, 790: HEIGHTS_9999, 779: HEIGHTS_9999, 751: HEIGHTS_9999}),
    # the temperature of 158 hPa missing, in the positive area: CAPE -9,547.3 J/kg
    ("type5_int/LCH_2006051100.txt", {"cape_jkg": ML, "lfc_pressure_hpa": None}, {158: {"temperature": -9999}}),
    # four heights missing: LCL height 6,386.85 dam, LFC height 4,054.39 dam
    ("type5_int/DNR_2001060800.txt", {"lcl_height_dam": ML, "lfc_height_dam": ML, "lfc_pressure_hpa": None},
     {820: HEIGHTS_9999, 763: HEIGHTS_9999, 736: HEIGHTS_9999, 666: HEIGHTS_9999}),
    # no heights at all (9999): the LCL and LFC heights 9999, CIN -10,802.85 and -8,566.89 J/kg
    ("peer/type5_int.txt", {"lcl_height_dam": ML, "lfc_height_dam": ML, "cin_jkg": ML, "lfc_pressure_hpa": None}),
    ("peer/rozedu.txt", {"lcl_height_dam": ML, "lfc_height_dam": ML, "cin_jkg": ML, "lfc_pressure_hpa": None}),
]


def edited_copy(path, edits, folder):
    """A copy of a type-5 integer file with the values of the levels at the pressures given replaced."""
    columns = {"height": 1, "temperature": 2}
    lines = path.read_text().splitlines()
    for number, line in enumerate(lines[2:], start=2):
        words = line.split()
        if len(words) == 6 and int(words[0]) in edits:
            for value, written in edits[int(words[0])].items():
                words[columns[value]] = str(written)
            lines[number] = " ".join(words)
    copy = folder / f"edited_{path.name}"
    copy.write_text("\n".join(lines) + "\n")
    return copy


@pytest.mark.parametrize("name, flagged, edits", [(*row, {})[:3] for row in REAL_CASES])
def test_flags_of_real_soundings(name, flagged, edits, tmp_path):
    path = edited_copy(real_file(name), edits, tmp_path) if edits else real_file(name)
    station = vivezeru5.read(path).stations[0]
    assert {key: station.flags[key] for key in flagged} == flagged
    for key, flag in flagged.items():
        assert math.isnan(station.derived[key]) == (flag in MEANS_NOTHING), key


def test_honest_blanks_values_that_mean_nothing_only():
    plain = vivezeru5.read(DATA / "flag_cases.txt", honest=False).stations[0]
    honest = vivezeru5.read(DATA / "flag_cases.txt").stations[0]
    assert honest.flags == plain.flags
    assert plain.flags["cape_jkg"] == NO_EL and honest.derived["cape_jkg"] == plain.derived["cape_jkg"]
    for name in vivezeru5.DERIVED_NAMES:
        if plain.flags[name] in MEANS_NOTHING:
            assert math.isnan(honest.derived[name]), name
        else:
            assert honest.derived[name] == plain.derived[name], name
    assert plain.derived["k_index_c"] == 10019  # the block's value stays as it is with honest=False


# real sounding, column -> its flag and the block's number (the numbers as the
# tool shows them): NaN in the frames and datasets by default when the flag
# means nothing, the number with honest=False
HONEST_CASES = [
    ("type5_int/BRW_2010060100.txt", "cin_jkg", NO_LFC, -86373.79),  # the parcel never becomes buoyant
    ("type5_int/BOI_2010120912.txt", "cin_jkg", NO_LFC, -73862.15),
    ("type5_int/BRW_2010060100.txt", "lfc_pressure_hpa", NR, 0),
    ("type5_int/BRW_2010060100.txt", "el_pressure_hpa", NR, 0),
    ("type5_int/JAN_2000072700.txt", "k_index_c", ML, 10021),  # no 500 hPa level: -9999 in the sum
    ("rozedu/FGZ_2003090800.txt", "lfc_pressure_hpa", BELOW_LCL, 648),  # a caveat keeps its number
    ("type5_int/MFL_2003060700.txt", "lfc_pressure_hpa", BELOW_LCL, 922),
    # the parcel indices, beside the block: a textbook pseudo-adiabatic parcel
    # gives -6.97 K (tests/witness/parcel_indices_check.py)
    ("rozedu/OUN_2011052212.txt", "parcel_lifted_index_k", None, -6.7738285),
    ("type5_int/DNR_2001060800.txt", "parcel_showalter_index_k", ML, 130.9707),  # from -9999 at 850 hPa
]


@pytest.mark.parametrize("name, column, flag, number", HONEST_CASES)
def test_values_that_mean_nothing_are_nan_in_frames_and_datasets(name, column, flag, number):
    pytest.importorskip("pandas")
    sounding = vivezeru5.read(real_file(name))
    frame, raw = sounding.to_dataframe(), vivezeru5.read(real_file(name), honest=False).to_dataframe()
    assert (frame[f"{column}_flag"][0], raw[column][0]) == (flag, number)
    shown = [frame[column][0]]
    if importlib.util.find_spec("xarray"):
        shown.append(float(sounding.to_xarray()[column][0]))
    for value in shown:
        assert math.isnan(value) if flag in MEANS_NOTHING else value == pytest.approx(number), value


def test_every_value_that_means_nothing_is_nan_by_default():
    pytest.importorskip("pandas")
    frame = vivezeru5.read(real_file("type5_int.txt")).to_dataframe()
    raw = vivezeru5.read(real_file("type5_int.txt"), honest=False).to_dataframe()
    for name in vivezeru5.DERIVED_NAMES:
        blanked = frame[f"{name}_flag"].isin(MEANS_NOTHING)
        assert frame[name].isna().tolist() == (blanked | raw[name].isna()).tolist(), name
        assert frame[name][~blanked].tolist() == raw[name][~blanked].tolist(), name


# file text, format, problems (each after "FILE: ")
PROBLEM_CASES = [
    ("diamond 5 ok\n26 1 1 0 1\n7 1 2 3 12\n1000 0 10 5 0 0\n900 90 5 0 10 5\n", "type5", []),
    # a file cut inside the second level
    ("diamond 5 cut\n26 1 1 0 1\n7 1 2 3 18\n1000 0 10 5 0 0\n900 9", "type5",
     ["station 7: 18 level values declared, 8 converted"]),
    # a broken station id ends the reading after the first of three stations
    ("diamond 5 id\n26 1 1 0 3\n7 1 2 3 6\n1000 0 10 5 0 0\n8x 1 2 3 6\n1000 0 10 5 0 0\n9 1 2 3 0\n", "type5",
     ["declares 3 stations, 1 read", 'unread text after station 7, from line 5: "8x"']),
    ("diamond 5 eight\n26 1 1 0 1\n7 1 2 3 8\n1000 0 10 5 0 0 1 2\n", "type5-plain",
     ["station 7: value count 8 is not a multiple of 6", 'unread text after station 7, from line 4: "1"']),
    ("1 7 30 100 2\n1000 0 1 10 5 0 0\n900 1 90 5 0 10\n", "rozedu", ["station 7: 2 levels declared (14 values), 13 converted"]),
    ("1 7 30 100 1\n1000 0 1 10 5 0 0\nend\n", "rozedu", ['unread text after station 7, from line 3: "end"']),
    # the station count is cut to its low 32 bits, as the reader converts it: 1
    ("diamond 5 big\n26 1 1 0 4294967297\n7 1 2 3 6\n1000 0 10 5 0 0\n", "type5", []),
    # "1e+" converts as 1
    ("diamond 5 exp\n26 1 1 0 1\n7 1 2 3 6\n1000.5 0 10 5 0 1e+\n", "type5-plain", []),
    ("tag 1 x 26 1 1 0 3\n" + " ".join(["1"] * 24) + "\n" + " ".join(["1"] * 20) + "\n", "surface",
     ["declares 3 stations, 1 read", 'unread text, from line 3: "1"']),
    # a word past 1 MiB: read no further, shown cut to 40 characters with quote,
    # backslash and control bytes escaped
    ('1 7 30 100 1\n1000 0 1 10 5 0 0\n"q\\\x01' + "x" * (1 << 21), "rozedu",
     ['unread text after station 7, from line 3: "\\x22q\\x5c\\x01' + "x" * 36 + '..."']),
]


@pytest.mark.parametrize("text, format_name, problems", PROBLEM_CASES)
def test_problems_name_file_and_station(write_file, text, format_name, problems):
    path = write_file(text)
    with pytest.warns(vivezeru5.VivezeruWarning) if problems else _file_warnings("error"):
        result = vivezeru5.read(path, format=format_name)
    assert result.problems == [f"{path}: {problem}" for problem in problems]


@contextlib.contextmanager
def _file_warnings(action):
    with warnings.catch_warnings():
        warnings.simplefilter(action, vivezeru5.VivezeruWarning)
        yield


# file text -> recognised format
RECOGNITION_CASES = [
    ("1 7 30 100 1\n1000 0 1 10 5 0 0\n", "rozedu"),
    ("tag 1 x 26 1 1 0 1\n" + " ".join(["1"] * 24), "surface"),
    ("diamond 5 x\n26 1 1 0 1\n7 1 2 3 6\n1000 0 10 5 0 0\n", "type5"),
    ("diamond 5 x\n26 1 1 0 1\n7 1 2 3 6\n1000 0 10.5 5 0 0\n", "type5-plain"),
    # a stray word or decimal after the first station does not make the file decimal
    ("diamond 5 x\n26 1 1 0 2\n7 1 2 3 6\n1000 0 10 5 0 0\nstray 1.5\n", "type5"),
    # the first station with levels decides
    ("diamond 5 x\n26 1 1 0 2\n7 1 2 3 0\n8 1 2 3 6\n1000 0 10 5 0.5 0\n", "type5-plain"),
]


@pytest.mark.parametrize("text, format_name", RECOGNITION_CASES)
def test_format_recognised_from_first_station(write_file, text, format_name):
    with _file_warnings("ignore"):
        assert vivezeru5.read(write_file(text)).format == format_name


def test_unrecognised_text_raises(write_file):
    with pytest.raises(vivezeru5.VivezeruError, match="not recognised"):
        vivezeru5.read(write_file("hello 7 world\n"))


def _sources(path):
    contents = path.read_bytes()
    return [
        ("path", str(path)),
        ("bytes", contents),
        ("file object", io.BytesIO(contents)),
        ("gzip bytes", gzip.compress(contents)),
    ]


@pytest.mark.parametrize("kind", ["path", "bytes", "file object", "gzip bytes", "gzip file"])
def test_read_takes_paths_bytes_file_objects_and_gzip(tmp_path, examples, kind):
    path = examples / "sounding_rozedu.txt"
    if kind == "gzip file":
        source = tmp_path / "sounding.txt.gz"
        source.write_bytes(gzip.compress(path.read_bytes()))
    else:
        source = dict(_sources(path))[kind]
    got = vivezeru5.read(source)
    want = vivezeru5.read_rozedu(path)
    assert got.format == "rozedu"
    assert [(s.id, s.derived, s.flags) for s in got.stations] == [(s.id, s.derived, s.flags) for s in want.stations]


# float32 in the block -> the value surfacing in Python
DECIMAL_CASES = [(36.12, 36.12), (116.3, 116.3), (-9999.0, -9999.0), (0.1, 0.1), (1e-7, 1e-7), (599.99994, 599.99994)]


@pytest.mark.parametrize("value, shown", DECIMAL_CASES)
def test_float32_values_surface_as_shortest_decimals(value, shown):
    from vivezeru5._blocks import shortest_decimal
    from conftest import f32

    assert repr(shortest_decimal(f32(value))) == repr(shown)
    assert f32(shown) == f32(value)


# The command-line tool's JSON golden outputs carry the same flags and problems.
ROOT = Path(os.environ.get("VIVEZERU5_EXAMPLES", Path(__file__).resolve().parents[2] / "examples")).parent
TOOL_JSON = sorted((ROOT / "tests" / "cli" / "golden").glob("*json*.stdout"))


def _tool_documents(golden):
    """(file, format, problems or None, station rows) of each file in a golden JSON output."""
    import json

    text = golden.read_text()
    # JSON Lines (--jsonl): one station row a line, as a --json array holds them.
    document = [json.loads(line) for line in text.splitlines()] if "jsonl" in golden.stem else json.loads(text)
    if isinstance(document, dict):
        return [(document["file"], document["format"], document["problems"], document["stations"])]
    files = {}
    for row in document:
        files.setdefault((row["file"], row["format"]), []).append(row)
    return [(file, format_name, None, rows) for (file, format_name), rows in files.items()]


@pytest.mark.parametrize("golden", TOOL_JSON, ids=[path.stem for path in TOOL_JSON])
def test_flags_and_problems_agree_with_the_tool(monkeypatch, golden):
    """The tool's JSON gives null for a value that means nothing (its number
    as `<name>_raw` with --raw): NaN by default here, the number with honest=False."""
    checked = 0
    for file, format_name, problems, rows in _tool_documents(golden):
        base = next((b for b in (ROOT, REAL) if (b / file).exists()), None)
        if base is None:
            continue
        monkeypatch.chdir(base)
        with _file_warnings("ignore"):
            result = vivezeru5.read(file, format=format_name)
            raw = vivezeru5.read(file, format=format_name, honest=False)
        if problems is not None:
            assert result.problems == problems
        assert [s.id for s in result.stations] == [row["station_id"] for row in rows]
        for station, raw_station, row in zip(result.stations, raw.stations, rows):
            for name in vivezeru5.DERIVED_NAMES if getattr(station, "flags", None) else ():
                assert station.flags[name] == row[f"{name}_flag"], (file, station.id, name)
                value = row.get(f"{name}_raw") if row[name] is None else row[name]
                if isinstance(value, (int, float)):
                    assert raw_station.derived[name] == value, (file, station.id, name)
                if row[name] is None:  # no value: NaN here, whether the number means nothing or is none
                    assert math.isnan(station.derived[name]), (file, station.id, name)
                elif isinstance(row[name], (int, float)):
                    assert station.derived[name] == row[name], (file, station.id, name)
        checked += 1
    if not checked:
        pytest.skip(f"none of the files of {golden.name} is here")
