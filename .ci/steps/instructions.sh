#!/usr/bin/env bash
# Prints, for the log, the instructions per station and per value of the four
# readers on 20 MB generated files against the floor of any reader (callgrind,
# whole process: the same on every machine, unlike times), with one timed run
# each. Fails only when something does not run; no number is checked here.
# Takes about three minutes; uses the default build of the README test command.
set -euo pipefail
cd "$(dirname "$0")/../.."

bench/count_instructions.sh --runs 1 build/default
