# 32-bit Windows DLL, built with Debian's mingw-w64 and run under wine32 by the
# tests. Arithmetic in SSE2, never the x87 unit, so that results are rounded
# exactly as on 64-bit systems and do not depend on the precision the host
# leaves in the x87 control word.
set(CMAKE_SYSTEM_PROCESSOR X86)
set(VIVEZERU5_MINGW_TRIPLE i686-w64-mingw32)
set(VIVEZERU5_MINGW_ARCH_FLAGS "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Test programs run under wine's 32-bit loader (Debian's wine32, an i386
# package) in a 32-bit wine prefix of their own (WINEARCH=win32), silenced
# and without .NET and HTML engines as for 64-bit.
find_program(VIVEZERU5_WINE32 NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VIVEZERU5_WINEPREFIX)
  set(VIVEZERU5_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix32)
endif()
if(VIVEZERU5_WINE32)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
      WINEPREFIX=${VIVEZERU5_WINEPREFIX} ${VIVEZERU5_WINE32})
endif()
