# 64-bit ARM Linux, cross-built with Debian's g++-aarch64-linux-gnu; the tests
# run under qemu-aarch64 (Debian's qemu-user) with the ARM system root
# /usr/aarch64-linux-gnu for the dynamic loader and the C and C++ libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC fuses a multiply and an add into one instruction on aarch64 unless told
# not to (contraction is its default there), which rounds once where
# the method rounds twice. The project's flags say -ffp-contract=off for every
# target; the toolchain says it too, so that no probe or imported code
# compiled with these compilers fuses either.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")

find_program(VIVEZERU5_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static NO_CMAKE_FIND_ROOT_PATH)
if(VIVEZERU5_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VIVEZERU5_QEMU_AARCH64} -L /usr/${triple})
endif()
