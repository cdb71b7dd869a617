#!/usr/bin/env bash
# Instructions per station of the forecast parameters on top of reading,
# counted over whole processes with valgrind's callgrind on the generator's
# realistic type-5 file: the dump reading the file and computing every value
# of every station (printing nothing) less the reader alone.
#
#   bench/count_parameter_instructions.sh [--bytes N] BUILD_DIR
set -euo pipefail
bytes=1000000
if [[ "${1:-}" == --bytes ]]; then
  bytes="$2"
  shift 2
fi
build="${1:?usage: count_parameter_instructions.sh [--bytes N] BUILD_DIR}"
if ! command -v valgrind >/dev/null; then
  echo "count_parameter_instructions.sh: valgrind not found (apt-get install valgrind)" >&2
  exit 77
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected :/ {print $NF}'
}
stations=$("$build/tests/witness/vivezeru5_generate" type5 "$bytes" "$scratch/type5.txt" | awk '{print $(NF-1)}')
reading=$(instructions "$build/bench/vivezeru5_read_once" type5 "$scratch/type5.txt")
computing=$(instructions "$build/tests/forecast_parameters/vivezeru5_parameters_dump" - type5 "$scratch/type5.txt")
echo "stations: $stations"
echo "reading: $reading instructions"
echo "reading and every parameter: $computing instructions"
echo "parameters per station: $(((computing - reading) / stations))"
