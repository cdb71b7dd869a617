"""The tool's CSV, its JSON Lines and Python's frame over one archive give the
same rows, the same nulls and the same values, with and without --raw /
raw=True: every kind of flag (the examples, the flag test files, the real
soundings), ids past 2^24, files read with problems, and a .gz cut short.
The levels table (`batch --levels`) in CSV, JSON Lines and JSON equals
Python's `levels_dataframe()` cell for cell, the missing heights and
missing values of the test files included. The forecasters' parameters
(`--parameters`) in CSV and JSON Lines read back as the very doubles of
Python's `to_dataframe(parameters=True)`, with the same flags.

Numbers are compared as the float64 each output's text parses to (the
shortest decimal of the block's float32 in all three); no value is expected
of the code under test, only agreement and these properties:
  - a derived value whose flag means nothing is empty / null / NaN, and its
    NAME_raw holds a number wherever the block holds one;
  - a value that means something equals its NAME_raw;
  - every JSON Lines row has the same keys;
  - every row of a file read with problems, or cut short, names them.

usage: outputs_agree.py TOOL SOURCE_DIR SCRATCH_DIR [REAL_SOUNDINGS_DIR]
(VIVEZERU5_LIBRARY and PYTHONPATH name the library and the package)
"""
import csv
import glob
import gzip
import io
import json
import math
import os
import subprocess
import sys
import warnings

TOOL, SOURCE, SCRATCH = sys.argv[1:4]
REAL = sys.argv[4] if len(sys.argv) > 4 else ""

try:
    import pandas  # noqa: F401
    import vivezeru5
except ImportError as error:
    print(f"SKIPPED: {error}")
    sys.exit(0)

MEANINGLESS = {"missing_level", "nan", "not_reached", "no_lfc"}  # the flags of values that mean nothing

failures = []


def fail(message):
    if len(failures) < 40:
        print("FAIL", message)
    failures.append(message)


def archive_files():
    files = sorted(glob.glob(os.path.join(SOURCE, "examples", "sounding_*.txt")))
    files += [os.path.join(SOURCE, "tests", "cli", "data", name) for name in
              ["type5_flags.txt", "type5_lfc_below_lcl.txt", "type5_without_850.txt", "type5_missing_values.txt",
               "type5_nan_values.txt", "rozedu_nan_values.txt", "type5_truncated.txt", "rozedu_truncated.txt",
               "type5_declares_more_than_the_file_holds.txt", "type5_stray_word.txt"]]
    files.append(os.path.join(SOURCE, "tests", "cli", "large_ids", "type5_large_ids.txt"))  # ids past 2^24
    if REAL and os.path.isdir(REAL):
        for folder in ["type5_int", "type5_dec", "rozedu", "filled", "peer"]:
            files += sorted(glob.glob(os.path.join(REAL, folder, "*.txt")))
    else:
        print(f"SKIPPED real soundings: {REAL or '(none given)'} is absent")
    # A .gz cut short: the stations before the cut, and the reason on each row.
    with open(os.path.join(SOURCE, "examples", "sounding_type5.txt"), "rb") as whole:
        packed = gzip.compress(whole.read())
    cut = os.path.join(SCRATCH, "outputs_agree_cut.txt.gz")
    with open(cut, "wb") as out:
        out.write(packed[: len(packed) * 3 // 4])
    return files + [cut], cut


def tool_rows(table, files, raw, levels=False, parameters=False):
    arguments = [TOOL, "batch", "-q", f"--{table}", *(["--raw"] if raw else []), *(["--levels"] if levels else []),
                 *(["--parameters"] if parameters else []), *files]
    text = subprocess.run(arguments, capture_output=True, text=True).stdout
    if table == "csv":
        return list(csv.DictReader(io.StringIO(text)))
    if table == "json":
        return json.loads(text)
    return [json.loads(line) for line in text.splitlines()]


def number(text):
    """A CSV cell or JSON value as a float, NaN for no value."""
    if text is None or text == "":
        return math.nan
    return float(text)


def same_number(a, b):
    return (math.isnan(a) and math.isnan(b)) or a == b


def python_cell(value):
    if value is None:
        return math.nan
    if isinstance(value, str):
        return value
    if isinstance(value, pandas.Timestamp):
        return value.strftime("%Y-%m-%dT%H:00")
    try:
        if pandas.isna(value):
            return math.nan
    except (TypeError, ValueError):
        pass
    return float(value)


def compare(files, cut, raw):
    csv_rows = tool_rows("csv", files, raw)
    json_rows = tool_rows("jsonl", files, raw)
    if len(csv_rows) != len(json_rows):
        fail(f"raw={raw}: {len(csv_rows)} CSV rows, {len(json_rows)} JSON Lines rows")
    keys = {tuple(row) for row in json_rows}
    if len(keys) != 1:
        fail(f"raw={raw}: JSON Lines rows with {len(keys)} different key sets")
    if any(key.endswith("_raw") for key in json_rows[0]) != raw:
        fail(f"raw={raw}: _raw keys {'missing' if raw else 'present'}")
    readable = [path for path in files if path != cut]
    frame = vivezeru5.read_many(readable, errors="skip").to_dataframe(raw=raw)
    python = {(row["file"], row["sounding"]): row for row in frame.to_dict("records")}
    derived = [name for name in vivezeru5.DERIVED_NAMES]
    columns = ["time", "station_id", "lon", "lat", "elevation", "level_count", *derived,
               *[f"{name}_flag" for name in derived], *([f"{name}_raw" for name in derived] if raw else [])]
    compared = 0
    for row, line in zip(csv_rows, json_rows):
        where = f"raw={raw} {row['file']} sounding {row['sounding']}"
        if row["file"] == cut:
            if not row["problems"] or row["problems"] != line["problems"]:
                fail(f"{where}: a .gz cut short, problems {row['problems']!r} / {line['problems']!r}")
            continue
        other = python.get((row["file"], int(row["sounding"])))
        if other is None:
            fail(f"{where}: not in Python's frame")
            continue
        compared += 1
        for column in columns + ["problems", "format"]:
            text_csv, value_json = row[column], line[column]
            if column.endswith("_flag") or column in ("time", "problems", "format"):
                value_python = other[column]
                as_text = "" if python_cell(value_python) is math.nan or value_python is None else str(
                    python_cell(value_python))
                if not (text_csv == (value_json or "") == as_text):
                    fail(f"{where} {column}: CSV {text_csv!r}, JSON {value_json!r}, Python {value_python!r}")
                continue
            a, b, c = number(text_csv), number(value_json), python_cell(other[column])
            if not (same_number(a, b) or (math.isinf(a) and value_json is None)) or not same_number(a, c):
                fail(f"{where} {column}: CSV {text_csv!r}, JSON {value_json!r}, Python {other[column]!r}")
        for name in derived:
            flag = row[f"{name}_flag"]
            if flag in MEANINGLESS and row[name] != "":
                fail(f"{where} {name}: flagged {flag} but CSV holds {row[name]!r}")
            if raw and flag not in MEANINGLESS and not same_number(number(row[name]), number(row[f"{name}_raw"])):
                fail(f"{where} {name}: a value that means something differs from its raw number")
    if compared != len(python):
        fail(f"raw={raw}: {compared} rows compared, Python's frame holds {len(python)}")
    return compared, csv_rows


def compare_levels(files, cut):
    """The levels table of the three outputs against levels_dataframe, cell
    for cell, in the same order; returns the rows compared."""
    readable = [path for path in files if path != cut]
    frame = vivezeru5.read_many(readable, errors="skip").levels_dataframe()
    python = frame.to_dict("records")
    tables = {table: tool_rows(table, readable, False, levels=True) for table in ("csv", "jsonl", "json")}
    for table, rows in tables.items():
        if len(rows) != len(python):
            fail(f"levels: {len(rows)} {table} rows, Python's frame holds {len(python)}")
    header = list(tables["csv"][0]) if tables["csv"] else []
    if header != list(frame.columns):
        fail(f"levels: CSV columns {header}, Python's {list(frame.columns)}")
    for row, line, item, other in zip(tables["csv"], tables["jsonl"], tables["json"], python):
        where = f"levels {row['file']} sounding {row['sounding']} level {row['level']}"
        if line != item:
            fail(f"{where}: JSON Lines {line!r}, JSON {item!r}")
        for column in frame.columns:
            if column == "file":
                if not row[column] == line[column] == other[column]:
                    fail(f"{where} file: CSV {row[column]!r}, JSON {line[column]!r}, Python {other[column]!r}")
                continue
            a, b, c = number(row[column]), number(line[column]), python_cell(other[column])
            if not (same_number(a, b) or (math.isinf(a) and line[column] is None)) or not same_number(a, c):
                fail(f"{where} {column}: CSV {row[column]!r}, JSON {line[column]!r}, Python {other[column]!r}")
    if not any(row["height_dam"] == "" for row in tables["csv"]):
        fail("levels: no missing height (9999) in the archive")
    if not any(row[column] == "-9999" for row in tables["csv"] for column in ("temperature_c", "dewpoint_c")):
        fail("levels: no missing value (-9999) in the archive")
    return len(python)


def compare_parameters(files, cut):
    """The parameters' columns of CSV and JSON Lines against Python's frame:
    each text reads back as the frame's double (the shortest decimal of the
    same double), no value where the frame holds NaN, the same flags."""
    readable = [path for path in files if path != cut]
    frame = vivezeru5.read_many(readable, errors="skip").to_dataframe(parameters=True)
    keys = list(vivezeru5.calc.parameter_keys())
    python = {(row["file"], row["sounding"]): row for row in frame.to_dict("records")}
    csv_rows = tool_rows("csv", readable, False, parameters=True)
    json_rows = tool_rows("jsonl", readable, False, parameters=True)
    compared = decimals = 0
    for row, line in zip(csv_rows, json_rows):
        other = python.get((row["file"], int(row["sounding"])))
        where = f"parameters {row['file']} sounding {row['sounding']}"
        if other is None:
            if any(row[key] != "" for key in keys):
                fail(f"{where}: parameters in a row Python's frame lacks")
            continue
        compared += 1
        for key in keys:
            a, b, c = number(row[key]), number(line[key]), python_cell(other[key])
            if not same_number(a, b) or not same_number(a, c):
                fail(f"{where} {key}: CSV {row[key]!r}, JSON {line[key]!r}, Python {other[key]!r}")
            decimals += 1 if row[key] != "" and not row[key].lstrip("-").isdigit() else 0
            flag_python = other[f"{key}_flag"]
            as_text = "" if flag_python is None or python_cell(flag_python) is math.nan else str(flag_python)
            if not (row[f"{key}_flag"] == (line[f"{key}_flag"] or "") == as_text):
                fail(f"{where} {key}_flag: CSV {row[f'{key}_flag']!r}, JSON {line[f'{key}_flag']!r}, "
                     f"Python {flag_python!r}")
    if compared == 0 or decimals == 0:
        fail(f"parameters: {compared} rows and {decimals} decimals compared")
    return compared, decimals


warnings.simplefilter("ignore")  # the problems of the files read, which the rows carry
files, cut = archive_files()
print(f"levels: {compare_levels(files, cut)} rows agree")
print("parameters: {} rows, {} decimals agree".format(*compare_parameters(files, cut)))
for raw in (False, True):
    compared, rows = compare(files, cut, raw)
    print(f"raw={raw}: {compared} rows agree")
flagged = {row[column] for row in rows for column in row if column.endswith("_flag") and row[column]}
meaningless_raw = sum(1 for row in rows for column in row if column.endswith("_flag") and row[column] in MEANINGLESS
                      and row[column[:-5] + "_raw"] != "")
if not MEANINGLESS <= flagged or meaningless_raw == 0:
    fail(f"the archive holds the flags {sorted(flagged)}; every kind of value that means nothing is wanted")
if not any(row["problems"] for row in rows if row["file"] != cut):
    fail("no file read with problems in the archive")
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
