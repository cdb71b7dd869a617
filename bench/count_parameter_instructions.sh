#!/usr/bin/env bash
# Instructions per station of the forecast parameters on top of reading,
# counted over whole processes with valgrind's callgrind on the generator's
# realistic type-5 files: the dump reading a file and computing every value
# of every station (printing nothing) less the reader alone. With --seeds,
# one file per seed (else the generator's default file); with --real DIR,
# also the real soundings of DIR (type5_int.txt and rozedu.txt, read where
# they are), each measured as its second reading in the same process less
# the first, so that the process's start and what is built once a process
# are not spread over their few stations. Prints a line per file, then the
# largest over the generated files and over the real ones.
#
#   bench/count_parameter_instructions.sh [--bytes N] [--seeds "S1 S2 ..."] [--real DIR] BUILD_DIR
set -euo pipefail
bytes=1000000
seeds=""
real=""
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --bytes) bytes="$2" ;;
    --seeds) seeds="$2" ;;
    --real) real="$2" ;;
    *) echo "count_parameter_instructions.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
build="${1:?usage: count_parameter_instructions.sh [--bytes N] [--seeds \"S1 S2 ...\"] [--real DIR] BUILD_DIR}"
if ! command -v valgrind >/dev/null; then
  echo "count_parameter_instructions.sh: valgrind not found (apt-get install valgrind)" >&2
  exit 77
fi
read_once="$build/bench/vivezeru5_read_once"
dump="$build/tests/forecast_parameters/vivezeru5_parameters_dump"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected :/ {print $NF}'
}
largest=0
for seed in ${seeds:-default}; do
  file="$scratch/type5_$seed.txt"
  if [[ "$seed" == default ]]; then
    stations=$("$build/tests/witness/vivezeru5_generate" type5 "$bytes" "$file" | awk '{print $(NF-1)}')
  else
    stations=$("$build/tests/witness/vivezeru5_generate" --seed "$seed" type5 "$bytes" "$file" | awk '{print $(NF-1)}')
  fi
  reading=$(instructions "$read_once" type5 "$file")
  computing=$(instructions "$dump" - type5 "$file")
  per_station=$(((computing - reading) / stations))
  echo "seed $seed: $stations stations, reading $reading instructions, reading and every parameter $computing, parameters per station $per_station"
  ((per_station > largest)) && largest=$per_station
done
echo "parameters per station: $largest"
if [[ -n "$real" ]]; then
  largest_real=0
  for entry in type5:type5_int.txt rozedu:rozedu.txt; do
    format="${entry%%:*}"
    file="$real/${entry#*:}"
    stations=$("$read_once" --stations "$format" "$file" | tail -n 1)  # after the progress lines
    reading_once=$(instructions "$read_once" "$format" "$file")
    reading_twice=$(instructions "$read_once" --twice "$format" "$file")
    computing_once=$(instructions "$dump" - "$format" "$file")
    computing_twice=$(instructions "$dump" - "$format" "$file" "$file")
    per_station=$((((computing_twice - computing_once) - (reading_twice - reading_once)) / stations))
    echo "real ${entry#*:}: $stations stations, parameters per station $per_station"
    ((per_station > largest_real)) && largest_real=$per_station
  done
  echo "real soundings parameters per station: $largest_real"
fi
