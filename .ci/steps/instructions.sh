#!/usr/bin/env bash
# Prints, for the log, the instructions per station and per value of the four
# readers on 20 MB generated files against the floor of any reader (callgrind,
# whole process: the same on every machine, unlike times), with one timed run
# each; then fails the step above the budgets of BENCHMARKS.md, each held by
# the largest figure over generated files of seeds the code was not tuned on
# (21, 22 and 23):
#   - the forecasters' parameters per station on top of reading: 120,000;
#   - the characteristic-level reader (readRozeduData) per station: 78,000;
#   - the tool's rows on top of reading and analysing: CSV 15,000, JSON Lines
#     25,000, and --parameters (calculation and columns) 140,000 on top of
#     either.
# The real soundings (../shared/data/real, or VIVEZERU5_REAL_DATA), when
# present, are measured beside them; their parameters and characteristic-
# level reading are above the budgets today (BENCHMARKS.md), so the step holds
# them at today's cost (160,000 and 95,000) so that any growth fails it.
# Fails otherwise only when something does not run. Takes about six minutes;
# uses the default build of the README test command.
set -euo pipefail
cd "$(dirname "$0")/../.."

seeds="21 22 23"
real="${VIVEZERU5_REAL_DATA:-../shared/data/real}"
real_option=()
if [[ -f "$real/type5_int.txt" && -f "$real/rozedu.txt" ]]; then
  real_option=(--real "$real")
else
  echo "instructions: no real soundings in $real: the generated files alone"
fi

bench/count_instructions.sh --runs 1 build/default
parameters="$(bench/count_parameter_instructions.sh --seeds "$seeds" "${real_option[@]}" build/default)"
echo "$parameters"
rozedu="$(bench/count_rozedu_instructions.sh --seeds "$seeds" "${real_option[@]}" build/default)"
echo "$rozedu"
rows="$(bench/count_row_instructions.sh --seeds "$seeds" build/default)"
echo "$rows"

largest() { # text name: the value after "name: " at the start of a line
  awk -v name="$2" 'index($0, name ": ") == 1 {print $NF}' <<<"$1"
}
failed=0
check() { # text name limit
  local value
  value="$(largest "$1" "$2")"
  if ! [[ "$value" =~ ^-?[0-9]+$ ]] || ((value > $3)); then
    echo "instructions: $2 ${value:-?}, above the limit of $3" >&2
    failed=1
  fi
}
check "$parameters" "parameters per station" 120000
check "$rozedu" "characteristic-level reader per station" 78000
check "$rows" "csv rows per station" 15000
check "$rows" "jsonl rows per station" 25000
check "$rows" "parameters on csv per station" 140000
check "$rows" "parameters on jsonl per station" 140000
if ((${#real_option[@]})); then
  check "$parameters" "real soundings parameters per station" 160000
  check "$rozedu" "real soundings characteristic-level reader per station" 95000
fi
exit "$failed"
