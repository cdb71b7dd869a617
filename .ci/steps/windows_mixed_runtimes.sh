#!/usr/bin/env bash
# A host whose C runtime is not the DLL's: the msvcrt.dll host (as Debian's
# MinGW builds programs) with the Universal CRT DLL, under wine64, releasing
# the blocks with the companion's vivezeru5_free_block. Its own lines and the
# DLL's progress lines share one standard output through two C runtimes, so
# they come in call order only because every exported call flushes what it
# wrote: the output must equal the Linux golden file line for line.
# Runs after windows.sh, whose build trees it uses.
set -euo pipefail
cd "$(dirname "$0")/../.."

host=build/windows-x64-msvcrt/tests/host/vivezeru5_host.exe
dll=build/windows-x64
if [ ! -e "$host" ] || [ ! -e "$dll/vivezeru5.dll" ]; then
  echo "windows_mixed_runtimes: the windows-x64 and windows-x64-msvcrt builds are missing" >&2
  exit 1
fi
# The host test's files, in its order (tests/host/CMakeLists.txt).
mapfile -t files < <(find examples tests/cli/data -maxdepth 1 -type f | LC_ALL=C sort)
files+=(tests/cli/data/no_such_file.txt)
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
WINEPREFIX="$PWD/build/wineprefix" WINEDEBUG=-all LC_ALL=C \
  /usr/lib/wine/wine64 "$host" --free-with "$dll/vivezeru5_reading.dll" "$dll/vivezeru5.dll" "${files[@]}" \
  2>/dev/null | tr -d '\r' > "$actual"
if ! diff -u tests/host/golden/blocks.stdout "$actual" | head -40; then :; fi
cmp -s tests/host/golden/blocks.stdout "$actual"
echo "windows_mixed_runtimes: the msvcrt.dll host with the Universal CRT DLL writes the Linux output line for line"
