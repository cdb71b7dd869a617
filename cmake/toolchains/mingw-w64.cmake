# Cross-compiling the Windows DLLs and the command-line tool with Debian's
# mingw-w64: GCC with win32 threads for the DLLs, its POSIX-threads flavour for
# the tool (below).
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
set(CMAKE_C_COMPILER ${triple}-gcc-win32)
set(CMAKE_CXX_COMPILER ${triple}-g++-win32)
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
if(VIVEZERU5_WINDOWS_CRT STREQUAL "ucrt")
  set(runtime_flags "-specs=${CMAKE_CURRENT_LIST_DIR}/link_ucrt.gcc")
elseif(NOT VIVEZERU5_WINDOWS_CRT STREQUAL "msvcrt")
  message(FATAL_ERROR "VIVEZERU5_WINDOWS_CRT is '${VIVEZERU5_WINDOWS_CRT}': use ucrt or msvcrt")
endif()
# -g: debug information, which GCC adds without changing an instruction; the
# packaging moves it from each image to a .debug file beside it.
set(CMAKE_C_FLAGS_INIT "${runtime_flags} ${VIVEZERU5_MINGW_ARCH_FLAGS} -g")
set(CMAKE_CXX_FLAGS_INIT "${runtime_flags} ${VIVEZERU5_MINGW_ARCH_FLAGS} -g")

# The GCC runtime and the C++ standard library go inside the images, so that
# the DLL imports KERNEL32.dll and the C runtime only.
set(static_runtime "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${static_runtime}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${static_runtime}")

# The command-line tool needs std::thread and std::mutex, which GCC 12's win32
# thread model lacks. Its targets compile and link through the POSIX-threads
# flavour of the same compiler (VIVEZERU5_POSIX_THREADS_LAUNCHER as their
# compiler and linker launcher), linked -static so that the threads library
# is inside the .exe. The DLLs stay with win32 threads: the static POSIX
# threads library takes a thread-local storage slot at every load and never
# gives it back, so a host that loads and unloads a DLL a thousand times
# would run out of them.
set(VIVEZERU5_POSIX_THREADS_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/posix_threads_flavour.sh)
set(VIVEZERU5_POSIX_THREADS_LINK_OPTIONS -static)
if(VIVEZERU5_WINDOWS_CRT STREQUAL "ucrt" AND triple MATCHES "^x86_64")
  # Debian's POSIX threads library was built for msvcrt.dll, whose 64-bit
  # setjmp is named _setjmp; the Universal CRT names it setjmp.
  list(APPEND VIVEZERU5_POSIX_THREADS_LINK_OPTIONS "-Wl,--defsym,_setjmp=setjmp")
endif()
