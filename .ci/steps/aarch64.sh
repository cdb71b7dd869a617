#!/usr/bin/env bash
# Cross-builds the library, the companion library and the tests for 64-bit
# ARM Linux (g++-aarch64-linux-gnu, -ffp-contract=off), warnings as errors,
# and runs the tests under qemu-aarch64: the unit, golden-block, reader and
# hardening tests, the host test in the floating-point settings ARM has, and
# the comparison with the straightforward implementation on 20,000 generated
# stations of each format, which must give the x86-64 bits. Under qemu (about
# twenty times slower) the missing-marker check takes the real soundings as
# they are, without its removals at every level, and the two allocation
# measurements of whole corpora (Memory.NoSmallFileCostsMoreThan128Megabytes,
# Memory.PeakGrowsLinearlyWithTheFile: 350 s here, the same arithmetic on
# every 64-bit Linux) are left to the native builds; CMakePresets.json's
# linux-aarch64 test preset says which.
set -euo pipefail
cd "$(dirname "$0")/../.."

export VIVEZERU5_WERROR=ON
cmake --workflow --preset linux-aarch64
echo "linux-aarch64: passed under $(qemu-aarch64 --version | head -n1)"
