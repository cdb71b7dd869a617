#!/bin/sh
# Compiler and linker launcher of the Windows tool's targets: runs the
# POSIX-threads flavour of the mingw-w64 driver CMake calls,
# x86_64-w64-mingw32-g++-posix for x86_64-w64-mingw32-g++-win32.
#   posix_threads_flavour.sh DRIVER ARGUMENT...
driver=${1%-win32}
shift
exec "${driver%-posix}-posix" "$@"
