#!/usr/bin/env bash
# Cross-builds the Windows DLL with mingw-w64 for 64-bit and 32-bit Windows, in
# both C runtime flavours (Universal CRT and msvcrt.dll), warnings as errors,
# and checks every DLL's export and import tables. The DLLs then run in the
# host test, the 64-bit ones under wine64, the 32-bit ones under wine32: their
# blocks, standard output and standard error must equal the Linux golden
# files, also with the x87 control word at 0x27f and a German locale and in
# every floating-point setting of the host test, and 2,000 load/unload cycles
# must end cleanly without growing the host's committed memory; the tool must
# read, walk and name folders and files named outside the code page under
# code pages 1252, 1251 and 936 (here in windows-x64 only, 80 to 110 s under
# wine in each other preset: packages.sh checks the same tool of every
# flavour, as its ZIP holds it). windows-x86 also compares the 32-bit Universal CRT DLL
# with the straightforward implementation on 20,000 generated stations of
# each format. Without wine32 the 32-bit DLLs are built and checked, not run.
# The 64-bit presets share one wine prefix, build/wineprefix, the 32-bit ones
# build/wineprefix32 (WINEARCH=win32), each made once.
set -euo pipefail
cd "$(dirname "$0")/../.."

export VIVEZERU5_WERROR=ON
for preset in windows-x64 windows-x64-msvcrt windows-x86 windows-x86-msvcrt; do
  echo "--- $preset"
  cmake --workflow --preset "$preset"
done
echo "windows: 4 presets passed"
