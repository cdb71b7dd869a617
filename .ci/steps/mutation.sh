#!/usr/bin/env bash
# Mutation check of the analysis, the readers and the forecast parameters:
# every listed single fault must be noticed by the unit and golden-block tests
# (and for the parameters the comparison with the reference; see
# tests/mutation/).
set -euo pipefail
cd "$(dirname "$0")/../.."
python3 tests/mutation/run_mutants.py
