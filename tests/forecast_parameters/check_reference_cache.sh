#!/usr/bin/env bash
# The reference's cache (VIVEZERU5_REFERENCE_CACHE, which the mutation check
# keeps across mutants) holds the reference's side only: with every sounding
# found in it, a library value or trace point moved beyond its tolerance is
# still reported, and the unmoved dump still agrees.
#
#   check_reference_cache.sh DUMP EXAMPLES_DIR
set -euo pipefail
dump="$1" examples="$2"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export VIVEZERU5_REFERENCE_CACHE="$scratch/cache.json"
reference=(/usr/bin/python3 "$here/forecast_parameters_reference.py")

"$dump" "$scratch/type5.jsonl" type5 "$examples/sounding_type5.txt" >/dev/null
"$dump" "$scratch/rozedu.jsonl" rozedu "$examples/sounding_rozedu.txt" >/dev/null
cat "$scratch/type5.jsonl" "$scratch/rozedu.jsonl" >"$scratch/all.jsonl"
# Row | what is moved | the line the reference must print
cases=(
  "values|the first station's surface-based CAPE, by 100 J/kg|sb_cape_jkg: library"
  "trace|the first drawn point of the second station's surface-based trace, by 0.2 K|sb trace at"
)
"${reference[@]}" "$scratch/all.jsonl" >"$scratch/first.txt" || {
  cat "$scratch/first.txt"
  echo "the unmoved dump disagrees with the reference" >&2
  exit 1
}
[[ -s "$VIVEZERU5_REFERENCE_CACHE" ]] || { echo "no cache written" >&2; exit 1; }
failed=0
for row in "${cases[@]}"; do
  IFS='|' read -r kind what expected <<<"$row"
  /usr/bin/python3 - "$scratch/all.jsonl" "$scratch/moved.jsonl" "$kind" <<'PY'
import json
import sys

stations = [json.loads(line) for line in open(sys.argv[1])]
if sys.argv[3] == "values":
    stations[0]["values"][0] = (stations[0]["values"][0] or 0.0) + 100.0
else:
    trace = stations[1]["traces"]["sb"]["virtual_k"]
    point = next(k for k, v in enumerate(trace) if v is not None)
    trace[point] += 0.2
with open(sys.argv[2], "w") as out:
    for station in stations:
        out.write(json.dumps(station) + "\n")
PY
  status=0
  "${reference[@]}" "$scratch/moved.jsonl" >"$scratch/moved.txt" || status=$?
  if [[ "$status" -ne 1 ]] || ! grep -q "$expected" "$scratch/moved.txt" ||
     ! grep -qx "[0-9]* stations, 1 disagreeing" "$scratch/moved.txt"; then
    echo "with the cache, $what: status $status, not reported as one disagreement ('$expected'):" >&2
    cat "$scratch/moved.txt" >&2
    failed=1
  fi
done
"${reference[@]}" "$scratch/all.jsonl" >"$scratch/again.txt" || {
  cat "$scratch/again.txt"
  echo "the unmoved dump disagrees with the cached reference" >&2
  exit 1
}
cmp -s "$scratch/first.txt" "$scratch/again.txt" || {
  echo "the cached reference reports otherwise than the computed one:" >&2
  diff "$scratch/first.txt" "$scratch/again.txt" >&2 || true
  exit 1
}
if ((failed == 0)); then
  echo "reference cache: ${#cases[@]} moved dumps reported, the unmoved one agrees alike"
fi
exit "$failed"
