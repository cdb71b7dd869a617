"""The tool's CSV, JSON and SVG read by the programs people feed them to.

A folder of files whose names hold bytes that are not UTF-8 is made here (git
holds no such names); `batch --json` and `batch --csv` over it must be read by
a strict UTF-8 JSON decoder, jq, Python's csv module (`--jsonl` line by
line by json.loads and jq -c, giving the objects of --json), csvkit's csvsql and
sqlite3's .import, with no "nan" in a value cell, and the skew-T of each file
by a strict XML parser. A consumer that is not installed is reported as
skipped.

usage: read_by_consumers.py TOOL SOURCE_DIR SCRATCH_DIR
"""

import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

TOOL, SOURCE, SCRATCH = sys.argv[1:4]
FOLDER = "named_in_any_encoding"

# (the bytes of a file name, the name as CSV and JSON write it). Written by
# hand from the UTF-8 rules: a byte outside a well-formed sequence (a lead
# byte without its continuation bytes, an overlong form, a surrogate, a value
# past U+10FFFF) is one U+FFFD; a well-formed sequence is kept.
NAMES = [
    (b"caf\xe9.txt", "caf\ufffd.txt"),  # Latin-1 e acute
    (b"caf\xc3\xa9.txt", "caf\u00e9.txt"),  # the same letter in UTF-8
    (b"rain\xf0\x9f\x8c\xa7.txt", "rain\U0001f327.txt"),  # four bytes, well formed
    (b"cut\xe2\x82.txt", "cut\ufffd\ufffd.txt"),  # three-byte sequence cut after two
    (b"overlong\xc0\xaf.txt", "overlong\ufffd\ufffd.txt"),  # "/" in two bytes
    (b"surrogate\xed\xa0\x80.txt", "surrogate\ufffd\ufffd\ufffd.txt"),  # U+D800
    (b"beyond\xf4\x90\x80\x80.txt", "beyond\ufffd\ufffd\ufffd\ufffd.txt"),  # U+110000
    (b'quote",comma.txt', 'quote",comma.txt'),  # quoted in CSV, escaped in JSON
    (b"nonchar\xef\xbf\xbf.txt", "nonchar\uffff.txt"),  # U+FFFF: well-formed UTF-8, no XML character
]
# What each named file holds: NaN values (Showalter index without 850 hPa),
# infinities and NaNs in a hostile file, NaN surface values.
CONTENTS = [
    "examples/sounding_type5.txt",
    "tests/cli/data/rozedu_hostile_values.txt",
    "tests/cli/data/surface_nan_values.txt",
    "examples/surface_type1.txt",  # reports of 24 values: value_25 and value_26 are -9999
]
# The columns whose CSV cell is empty exactly where JSON writes null.
NULLABLE = ["lon", "lat", "elevation"] + [f"value_{number}" for number in range(5, 27)]

failures = []
skipped = []


def fail(message):
    failures.append(message)


def make_folder():
    folder = os.path.join(SCRATCH, FOLDER).encode()
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    expected = []
    for index, (name, shown) in enumerate(NAMES):
        shutil.copyfile(os.path.join(SOURCE, CONTENTS[index % len(CONTENTS)]), os.path.join(folder, name))
        expected.append(f"{FOLDER}/{shown}")
    return sorted(expected)


def tool(*arguments):
    result = subprocess.run([TOOL, "batch", *arguments, FOLDER], cwd=SCRATCH, capture_output=True)
    if result.returncode != 0:
        fail(f"batch {' '.join(arguments)}: exit status {result.returncode}: {result.stderr!r}")
    return result.stdout


def consumer(name, command, stdin):
    """Runs an installed consumer on `stdin`; None when it is not installed."""
    if shutil.which(command[0]) is None:
        skipped.append(name)
        return None
    result = subprocess.run(command, input=stdin, capture_output=True, cwd=SCRATCH)
    if result.returncode != 0:
        fail(f"{name}: exit status {result.returncode}: {result.stderr.decode(errors='replace')}")
        return None
    return result.stdout.decode("utf-8")


def strictly_decoded(name, output):
    try:
        return output.decode("utf-8")
    except UnicodeDecodeError as error:
        fail(f"{name} is not UTF-8: {error}")
        return output.decode("utf-8", errors="replace")


def check_names(name, files, expected):
    if sorted(set(files)) != expected:
        fail(f"{name}: file names {sorted(set(files))}, expected {expected}")


expected_names = make_folder()
json_output = tool("--json")
jsonl_output = tool("--jsonl")
csv_output = tool("--csv")
stations = json.loads(strictly_decoded("batch --json", json_output))
rows = list(csv.DictReader(io.StringIO(strictly_decoded("batch --csv", csv_output), newline="")))
# The Showalter index is NaN in some stations: JSON null, an empty CSV cell.
showalter_numbers = sum(1 for station in stations if station.get("showalter_index_k") is not None)


def read_json_strictly():
    check_names("JSON", [station["file"] for station in stations], expected_names)


def read_json_with_jq():
    text = consumer("jq", ["jq", "-r", ".[].file"], json_output)
    if text is not None:
        check_names("jq", text.splitlines(), expected_names)


def read_json_lines():
    # Each line one object, the objects those of --json; show --jsonl gives
    # the stations of show --json, levels included.
    lines = [json.loads(line) for line in strictly_decoded("batch --jsonl", jsonl_output).splitlines()]
    if lines != stations:
        fail(f"batch --jsonl: {len(lines)} objects, not the {len(stations)} of --json")
    text = consumer("jq -c", ["jq", "-c", "."], jsonl_output)
    if text is not None and [json.loads(line) for line in text.splitlines()] != stations:
        fail("jq -c over batch --jsonl does not give the objects of --json")
    for example in ["examples/sounding_type5.txt", "examples/sounding_rozedu.txt", "examples/surface_type1.txt"]:
        path = os.path.join(SOURCE, example)
        document = json.loads(subprocess.run([TOOL, "show", "--json", path], capture_output=True).stdout)
        shown = subprocess.run([TOOL, "show", "--jsonl", path], capture_output=True).stdout
        if [json.loads(line) for line in shown.decode().splitlines()] != document["stations"]:
            fail(f"show --jsonl {example}: not the stations of show --json")


def read_csv_with_python():
    check_names("CSV", [row["file"] for row in rows], expected_names)
    if len(rows) != len(stations):
        fail(f"{len(rows)} CSV rows, {len(stations)} JSON stations")
    cells = sum(1 for row in rows if row["showalter_index_k"] != "")
    if cells != showalter_numbers:
        fail(f"{cells} Showalter cells in CSV, {showalter_numbers} numbers in JSON")
    for row, station in zip(rows, stations):
        for column in NULLABLE:
            if (row[column] == "") != (station.get(column) is None):
                fail(f"{row['file']} station {row['station_id']} {column}: CSV '{row[column]}', JSON {station.get(column)}")
    if not any(row["value_25"] == "" and row["format"] == "surface" for row in rows):
        fail("no surface report without value_25 among the files")
    for row in rows:
        for column, cell in row.items():
            if not column.endswith("_flag") and cell.lower() in ("nan", "-nan"):
                fail(f"CSV: {row['file']} station {row['station_id']} {column}: '{cell}'")


def read_csv_with_csvsql():
    # A cell that holds no number reads as NULL.
    text = consumer("csvsql", ["csvsql", "--query", "select count(*), count(showalter_index_k) from stdin"],
                    csv_output)
    if text is not None and text.splitlines()[1:] != [f"{len(rows)},{showalter_numbers}"]:
        fail(f"csvsql: {text!r}, expected {len(rows)} rows, {showalter_numbers} numbers")


def import_csv_into_sqlite():
    query = "select count(*), sum(showalter_index_k <> ''), sum(showalter_index_k = 'nan') from t"
    text = consumer("sqlite3", ["sqlite3", ":memory:", ".import --csv /dev/stdin t", query], csv_output)
    if text is not None and text.strip() != f"{len(rows)}|{showalter_numbers}|0":
        fail(f"sqlite3: {text!r}, expected {len(rows)} rows, {showalter_numbers} numbers, no 'nan'")


def parse_skewt_as_xml():
    # The subtitle names the file as the tables do, but for the characters XML
    # does not allow (U+FFFF), which it writes as "?".
    for name, shown in NAMES:
        path = os.path.join(FOLDER.encode(), name)
        result = subprocess.run([TOOL, "skewt", path], cwd=SCRATCH, capture_output=True)
        if result.returncode == 1 and b"surface reports have no sounding" in result.stderr:
            continue
        try:
            root = ElementTree.fromstring(result.stdout)
        except ElementTree.ParseError as error:
            fail(f"skewt of {name!r}: not well-formed XML: {error}")
            continue
        subtitle = "".join(text.text or "" for text in root.iter("{http://www.w3.org/2000/svg}text")
                           if text.get("class") == "subtitle")
        if f"{FOLDER}/{shown.replace(chr(0xFFFF), '?')}" not in subtitle:
            fail(f"skewt of {name!r}: subtitle {subtitle!r} does not name {shown!r}")


def load_nulls_into_sqlite():
    # The recipe docs/tool.md gives, run as it stands: the empty cells become NULL.
    if shutil.which("sqlite3") is None or shutil.which("sh") is None:
        skipped.append("sqlite3 NULL line")
        return
    page = open(os.path.join(SOURCE, "docs", "tool.md"), encoding="utf-8").read()
    block = re.search(r"<!-- sqlite recipe[^\n]*-->\n *```sh\n(.*?)\n *```", page, re.S).group(1)
    line = "\n".join(line.strip() for line in block.splitlines())
    with open(os.path.join(SCRATCH, "stations.csv"), "wb") as file:
        file.write(csv_output)
    database = os.path.join(SCRATCH, "stations.db")
    if os.path.exists(database):
        os.remove(database)
    subprocess.run(["sh", "-c", line], cwd=SCRATCH, check=True)
    query = "select count(showalter_index_k), sum(value_25 is null), sum(showalter_index_k = '') from stations"
    text = consumer("sqlite3", ["sqlite3", database, query], b"")
    missing = sum(1 for row in rows if row["value_25"] == "")
    if text is not None and text.strip() != f"{showalter_numbers}|{missing}|0":
        fail(f"sqlite3 after the NULL line: {text!r}, expected {showalter_numbers}|{missing}|0")


CHECKS = [read_json_strictly, read_json_with_jq, read_json_lines, read_csv_with_python, read_csv_with_csvsql, import_csv_into_sqlite,
          load_nulls_into_sqlite,
          parse_skewt_as_xml]

for check in CHECKS:
    check()
for name in skipped:
    print(f"SKIPPED {name}: not installed")
for message in failures:
    print("FAIL", message)
print(f"{len(CHECKS)} checks, {len(failures)} failures")
sys.exit(1 if failures else 0)
