#!/usr/bin/env bash
# Cross-builds the library, the companion library and the tests for 64-bit
# ARM Linux (g++-aarch64-linux-gnu, -ffp-contract=off), warnings as errors,
# and runs the tests under qemu-aarch64: the unit, golden-block, reader and
# hardening tests, the host test in the floating-point settings ARM has, and
# the comparison with the straightforward implementation on 20,000 generated
# stations of each format, which must give the x86-64 bits.
set -euo pipefail
cd "$(dirname "$0")/../.."

export VIVEZERU5_WERROR=ON
cmake --workflow --preset linux-aarch64
echo "linux-aarch64: passed under $(qemu-aarch64 --version | head -n1)"
