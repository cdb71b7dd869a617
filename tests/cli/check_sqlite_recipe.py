"""Runs docs/tool.md's sqlite recipe on a CSV of the examples and the flag
test files and checks what it loaded against the CSV read by Python's csv
module: every row, typed columns (REAL values, INTEGER ids, TEXT names), NULL
exactly where the CSV cell is empty, numbers compared as numbers.

usage: check_sqlite_recipe.py TOOL SOURCE_DIR SCRATCH_DIR
"""
import csv
import os
import re
import shutil
import subprocess
import sys

TOOL, SOURCE, SCRATCH = sys.argv[1:4]
INPUTS = ["examples", "tests/cli/data/type5_flags.txt", "tests/cli/data/type5_lfc_below_lcl.txt",
          "tests/cli/data/type5_truncated.txt"]

if shutil.which("sqlite3") is None:
    print("SKIPPED: sqlite3 is not installed (apt-get install sqlite3)")
    sys.exit(0)

with open(os.path.join(SOURCE, "docs", "tool.md"), encoding="utf-8") as page:
    found = re.search(r"<!-- sqlite recipe[^\n]*-->\n *```sh\n(.*?)\n *```", page.read(), re.S)
if not found:
    sys.exit("docs/tool.md: no sqlite recipe block")
recipe = "\n".join(line.strip() for line in found.group(1).splitlines())

work = os.path.join(SCRATCH, "sqlite_recipe")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
with open(os.path.join(work, "stations.csv"), "wb") as table:
    subprocess.run([TOOL, "batch", "-q", *INPUTS], cwd=SOURCE, stdout=table, check=False)
subprocess.run(["sh", "-e", "-c", recipe], cwd=work, check=True)


def query(sql):
    result = subprocess.run(["sqlite3", "-csv", "stations.db", sql], cwd=work, capture_output=True, text=True,
                            check=True)
    return list(csv.reader(result.stdout.splitlines()))


with open(os.path.join(work, "stations.csv"), newline="", encoding="utf-8") as table:
    rows = list(csv.DictReader(table))
failures = []
columns = list(rows[0].keys())
if query("select count(*) from stations") != [[str(len(rows))]]:
    failures.append(f"{query('select count(*) from stations')} rows loaded, {len(rows)} in the CSV")
expected_type = {"file": "text", "format": "text", "time": "text", "problems": "text", "station_id": "integer",
                 "sounding": "integer", "level_count": "integer"}
for column in columns:
    wanted = expected_type.get(column, "text" if column.endswith("_flag") else "real")
    loaded = {kind for (kind,) in query(f'select distinct typeof("{column}") from stations')}
    empty_in_csv = sum(1 for row in rows if row[column] == "")
    nulls = int(query(f'select count(*) from stations where "{column}" is null')[0][0])
    if column != "problems" and nulls != empty_in_csv:
        failures.append(f"{column}: {nulls} NULL, {empty_in_csv} empty cells in the CSV")
    if not loaded <= {wanted, "null"}:
        failures.append(f"{column}: loaded as {sorted(loaded)}, expected {wanted}")
# Numbers compare as numbers: the rows with a CAPE above 1000 J/kg, by sqlite and by Python.
above = int(query("select count(*) from stations where cape_jkg > 1000")[0][0])
expected_above = sum(1 for row in rows if row["cape_jkg"] and float(row["cape_jkg"]) > 1000)
if above != expected_above or expected_above == 0:
    failures.append(f"cape_jkg > 1000: {above} rows in sqlite, {expected_above} in the CSV")
for message in failures:
    print("FAIL", message)
print(f"{len(rows)} rows, {len(columns)} columns, {len(failures)} failures")
sys.exit(1 if failures else 0)
