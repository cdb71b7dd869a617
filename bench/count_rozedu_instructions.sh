#!/usr/bin/env bash
# Instructions per station of the characteristic-level reader
# (readRozeduData: reading and analysing), counted with valgrind's callgrind
# on generated files of several seeds, whole process as
# bench/count_instructions.sh counts them (20 MB files: the process's start
# is a few instructions a station), and with --real DIR on the real
# soundings of DIR/rozedu.txt, read where they are, as the second reading in
# the same process less the first (the start and what is built once a
# process are not spread over their few stations). Prints a line per file,
# then the largest over the generated files and the real one.
#
#   bench/count_rozedu_instructions.sh [--bytes N] [--seeds "S1 S2 ..."] [--real DIR] BUILD_DIR
set -euo pipefail
bytes=20000000
seeds="11 12 13"
real=""
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --bytes) bytes="$2" ;;
    --seeds) seeds="$2" ;;
    --real) real="$2" ;;
    *) echo "count_rozedu_instructions.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
build="${1:?usage: count_rozedu_instructions.sh [--bytes N] [--seeds \"S1 S2 ...\"] [--real DIR] BUILD_DIR}"
if ! command -v valgrind >/dev/null; then
  echo "count_rozedu_instructions.sh: valgrind not found (apt-get install valgrind)" >&2
  exit 77
fi
read_once="$build/bench/vivezeru5_read_once"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$read_once" "$@" 2>&1 >/dev/null |
    awk '/Collected :/ {print $NF}'
}
largest=0
for seed in $seeds; do
  file="$scratch/rozedu_$seed.txt"
  stations=$("$build/tests/witness/vivezeru5_generate" --seed "$seed" rozedu "$bytes" "$file" | awk '{print $(NF-1)}')
  per_station=$(($(instructions rozedu "$file") / stations))
  echo "seed $seed: $stations stations, $per_station instructions a station"
  ((per_station > largest)) && largest=$per_station
done
echo "characteristic-level reader per station: $largest"
if [[ -n "$real" ]]; then
  file="$real/rozedu.txt"
  stations=$("$read_once" --stations rozedu "$file" | tail -n 1)  # after the progress lines
  once=$(instructions rozedu "$file")
  twice=$(instructions --twice rozedu "$file")
  echo "real rozedu.txt: $stations stations, $(((twice - once) / stations)) instructions a station"
  echo "real soundings characteristic-level reader per station: $(((twice - once) / stations))"
fi
