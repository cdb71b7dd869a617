#!/usr/bin/env bash
# Instructions per station and per value for the four readers on the
# generator's files, against the floor of any reader (read the file, look at
# every byte once, write a block of the reader's size), counted over the
# whole process with valgrind's callgrind, which does not depend on the
# machine's load; with CPU times and MB/s per core beside them. Prints a
# Markdown table.
#
#   bench/count_instructions.sh [--bytes N] [--runs N] BUILD_DIR
#
# BUILD_DIR is a build with the benchmarks (cmake --preset default gives
# build/default). --bytes sets the size of each generated file (default
# 20000000); --runs the timed runs whose median CPU time is shown (default
# 3). A value is a whitespace-separated token of the file. The floor's
# instructions include the process's start and end, as the readers' do, so
# the ratio reader / floor is that of two whole processes.
set -euo pipefail

bytes=20000000
runs=3
while (($#)); do
  case "$1" in
    --bytes) bytes="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    *) break ;;
  esac
done
build="${1:?usage: count_instructions.sh [--bytes N] [--runs N] BUILD_DIR}"
if ! command -v valgrind >/dev/null; then
  echo "count_instructions.sh: valgrind not found (apt-get install valgrind)" >&2
  exit 77  # skipped
fi
generate="$build/tests/witness/vivezeru5_generate"
read_once="$build/bench/vivezeru5_read_once"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

instructions() {  # read_once arguments...
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$read_once" "$@" 2>&1 >/dev/null |
    awk '/Collected :/ {print $NF}'
}

cpu_seconds() {  # read_once arguments...: the median of user + system time over the runs, to the ms
  local run TIMEFORMAT='%3U %3S'
  for ((run = 0; run < runs; ++run)); do
    { time "$read_once" "$@" >/dev/null; } 2>"$scratch/time.out"
    awk '{printf "%.3f\n", $1 + $2}' "$scratch/time.out"
  done | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

echo "| reader | function | MB | stations | values | instructions per station | per value | floor per station | reader / floor, instructions | CPU s | floor CPU s | reader / floor, time | MB/s per core | floor MB/s per core |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for entry in type5:readVelmorData5 rozedu:readRozeduData type5-plain:readVelmor5Only surface:ReadVelmorData1; do
  reader="${entry%%:*}"
  file="$scratch/$reader.txt"
  line="$("$generate" "$reader" "$bytes" "$file")"
  stations="$(awk '{print $4}' <<<"$line")"
  values="$(wc -w <"$file")"
  floats="$("$read_once" --floats "$reader" "$file" | tail -n 1)"  # after the progress lines
  reader_instructions="$(instructions "$reader" "$file")"
  floor_instructions="$(instructions --floor "$floats" "$file")"
  reader_cpu="$(cpu_seconds "$reader" "$file")"
  floor_cpu="$(cpu_seconds --floor "$floats" "$file")"
  awk -v r="$reader" -v f="${entry#*:}" -v b="$(wc -c <"$file")" -v s="$stations" -v v="$values" \
      -v ri="$reader_instructions" -v fi="$floor_instructions" -v rc="$reader_cpu" -v fc="$floor_cpu" 'BEGIN {
    printf "| %s | `%s` | %.1f | %d | %d | %.0f | %.1f | %.0f | %.1f | %.3f | %.3f | %s | %s | %s |\n",
      r, f, b / 1e6, s, v, ri / s, ri / v, fi / s, ri / fi, rc, fc,
      (fc > 0 ? sprintf("%.1f", rc / fc) : "-"), (rc > 0 ? sprintf("%.0f", b / 1e6 / rc) : "-"),
      (fc > 0 ? sprintf("%.0f", b / 1e6 / fc) : "-") }'
done
echo
echo "Whole-process instructions (callgrind) divided by the file's stations and values (tokens); the floor"
echo "reads the same file, looks at every byte once and writes a block of the reader's length. CPU s:"
echo "median user + system time of $runs runs; MB/s per core: the file's MB over that time."
