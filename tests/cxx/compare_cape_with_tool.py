#!/usr/bin/env python3
"""Runs docs/cpp.md's cape program on a folder and the tool's batch --csv on
the same folder (both walk it with the companion's walk, subfolders
included), and checks that both give every station of the analysed files, in
the same order, with the same CAPE (to the program's one decimal) and the
same flag.

usage: compare_cape_with_tool.py CAPE_PROGRAM TOOL FOLDER   (exit 77: no FOLDER)
"""
import csv
import io
import math
import os
import subprocess
import sys


def program_rows(program, folder):
    printed = subprocess.run([program, folder], check=True, capture_output=True, text=True).stdout
    rows = []
    for line in printed.splitlines():
        if ": " in line:  # a file that is not a station file
            continue
        fields = line.split(" ")
        rows.append((fields[0], fields[1], float(fields[2]), fields[3]))
    return rows


def tool_rows(tool, folder):
    run = subprocess.run([tool, "batch", "--csv", "--jobs", "1", "--follow-links", folder], capture_output=True,
                         text=True)
    rows = []
    for row in csv.DictReader(io.StringIO(run.stdout)):
        if row["format"] not in ("type5", "rozedu"):
            continue
        cape = float(row["cape_jkg"]) if row["cape_jkg"] else math.nan
        rows.append((os.path.basename(row["file"]), row["station_id"], cape, row["cape_jkg_flag"]))
    return rows


def main():
    program, tool, folder = sys.argv[1:4]
    if not os.path.isdir(folder):
        print(f"SKIPPED: no folder {folder}")
        return 77
    printed, expected = program_rows(program, folder), tool_rows(tool, folder)
    if not expected:
        print("the tool read no analysed station")
        return 1
    problems = [f"{mine} != tool's {theirs}" for mine, theirs in zip(printed, expected)
                if mine[:2] != theirs[:2] or mine[3] != theirs[3]
                or not (abs(mine[2] - theirs[2]) <= 0.051 or (math.isnan(mine[2]) and math.isnan(theirs[2])))]
    if len(printed) != len(expected):
        problems.append(f"{len(printed)} stations printed, the tool has {len(expected)}")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{len(printed)} stations agree with the tool")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
