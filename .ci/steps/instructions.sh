#!/usr/bin/env bash
# Prints, for the log, the instructions per station and per value of the four
# readers on 20 MB generated files against the floor of any reader (callgrind,
# whole process: the same on every machine, unlike times), with one timed run
# each; then the forecasters' parameters per station on top of reading, which
# fail the step above their budget of 120,000 (BENCHMARKS.md). Fails
# otherwise only when something does not run. Takes about three minutes; uses
# the default build of the README test command.
set -euo pipefail
cd "$(dirname "$0")/../.."

bench/count_instructions.sh --runs 1 build/default
parameters="$(bench/count_parameter_instructions.sh build/default)"
echo "$parameters"
per_station="$(awk '/^parameters per station:/ {print $NF}' <<<"$parameters")"
if ! [[ "$per_station" =~ ^[0-9]+$ ]] || ((per_station > 120000)); then
  echo "instructions: the forecasters' parameters cost ${per_station:-?} a station, above the budget of 120,000" >&2
  exit 1
fi
