#!/usr/bin/env bash
# The thermodynamic forecast parameters against the independent reference
# (forecast_parameters_reference.py) on every real sounding (type-5 and
# characteristic-level files) and on generated ones, plain and ragged.
#
#   compare_with_reference.sh DUMP GENERATE REAL_DIR [STATIONS]
#
# GENERATE may be "none" (a build without the generator); REAL_DIR may be
# absent, and then only generated soundings are compared.
set -euo pipefail
dump="$1" generate="$2" real="$3" stations="${4:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dumps=()
if [[ -d "$real/type5_int" ]]; then
  "$dump" "$scratch/real_type5.jsonl" type5 "$real"/type5_int/*.txt >/dev/null
  "$dump" "$scratch/real_rozedu.jsonl" rozedu "$real/rozedu.txt" >/dev/null
  dumps+=("$scratch/real_type5.jsonl" "$scratch/real_rozedu.jsonl")
fi
if [[ "$generate" != none ]]; then
  "$generate" --seed 37 type5 400000 "$scratch/plain.txt" "$stations" >/dev/null
  "$generate" --seed 38 --ragged type5 400000 "$scratch/ragged.txt" "$stations" >/dev/null
  "$generate" --seed 39 --missing 0.1 rozedu 400000 "$scratch/missing.txt" "$stations" >/dev/null
  "$dump" "$scratch/generated_type5.jsonl" type5 "$scratch/plain.txt" "$scratch/ragged.txt" >/dev/null
  "$dump" "$scratch/generated_rozedu.jsonl" rozedu "$scratch/missing.txt" >/dev/null
  dumps+=("$scratch/generated_type5.jsonl" "$scratch/generated_rozedu.jsonl")
  # The missing markers written -9998 and 9998 instead: the same soundings,
  # every value and outcome the same.
  for format in type5 rozedu; do
    "$generate" --seed 40 --ragged --missing 0.1 "$format" 400000 "$scratch/marked.txt" "$stations" >/dev/null
    "$generate" --seed 40 --ragged --missing 0.1 --markers -9998 9998 "$format" 400000 "$scratch/mistyped.txt" \
      "$stations" >/dev/null
    "$dump" "$scratch/marked.jsonl" "$format" "$scratch/marked.txt" >/dev/null
    "$dump" "$scratch/mistyped.jsonl" "$format" "$scratch/mistyped.txt" >/dev/null
    /usr/bin/python3 - "$scratch/marked.jsonl" "$scratch/mistyped.jsonl" "$format" <<'PY'
import json, sys
marked = [json.loads(line) for line in open(sys.argv[1])]
mistyped = [json.loads(line) for line in open(sys.argv[2])]
changed = [m["station"] for m, t in zip(marked, mistyped)
           if m["values"] != t["values"] or m["outcomes"] != t["outcomes"]]
if len(marked) != len(mistyped) or changed or not marked:
    sys.exit(f"{sys.argv[3]}: mistyped markers changed stations {changed} of {len(marked)}")
print(f"{sys.argv[3]}: {len(marked)} stations alike with -9998/9998 for -9999/9999")
PY
  done
fi
if ((${#dumps[@]} == 0)); then
  echo "SKIPPED: neither real nor generated soundings"
  exit 0
fi
exec /usr/bin/python3 "$here/forecast_parameters_reference.py" "${dumps[@]}"
