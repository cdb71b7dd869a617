# Cross-compiling the Windows DLLs and the command-line tool with Debian's
# mingw-w64: GCC with POSIX threads (the tool's std::thread and std::mutex;
# GCC 12's win32 thread model has neither).
# Included by the per-architecture toolchain files, which set
# VIVEZERU5_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
#
#   VIVEZERU5_WINDOWS_CRT  ucrt (default): the Universal CRT, for hosts built
#                          with Visual Studio 2015 or later;
#                          msvcrt: msvcrt.dll, for hosts built with MinGW or
#                          older compilers.
# A host frees the blocks with its own free(), so the DLL must use the C
# runtime of the host it is handed to.
set(CMAKE_SYSTEM_NAME Windows)

set(triple ${VIVEZERU5_MINGW_TRIPLE})
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_OBJDUMP ${triple}-objdump CACHE FILEPATH "objdump for the target's images")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(VIVEZERU5_WINDOWS_CRT ucrt CACHE STRING "C runtime the DLL links: ucrt or msvcrt")
set_property(CACHE VIVEZERU5_WINDOWS_CRT PROPERTY STRINGS ucrt msvcrt)

set(runtime_flags "")
set(runtime_link_flags "")
if(VIVEZERU5_WINDOWS_CRT STREQUAL "ucrt")
  set(runtime_flags "-specs=${CMAKE_CURRENT_LIST_DIR}/link_ucrt.gcc")
  # Debian's POSIX threads library was built for msvcrt.dll, whose 64-bit
  # setjmp is named _setjmp; the Universal CRT names it setjmp.
  if(triple MATCHES "^x86_64")
    set(runtime_link_flags "-Wl,--defsym,_setjmp=setjmp")
  endif()
elseif(NOT VIVEZERU5_WINDOWS_CRT STREQUAL "msvcrt")
  message(FATAL_ERROR "VIVEZERU5_WINDOWS_CRT is '${VIVEZERU5_WINDOWS_CRT}': use ucrt or msvcrt")
endif()
set(CMAKE_C_FLAGS_INIT "${runtime_flags} ${VIVEZERU5_MINGW_ARCH_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${runtime_flags} ${VIVEZERU5_MINGW_ARCH_FLAGS}")

# The GCC runtime, the C++ standard library and the threads library go
# inside the images (-static), so that the DLLs import KERNEL32.dll and the C
# runtime only and the tool needs no libstdc++, libgcc or libwinpthread DLL.
set(static_runtime "-static ${runtime_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${static_runtime}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${static_runtime}")
