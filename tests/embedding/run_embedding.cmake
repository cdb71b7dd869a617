# Builds tests/embedding/ (a parent project taking vivezeru5 as source) in a
# scratch directory and checks that what is the parent's stays the parent's:
#   - its build type: none given, none forced on it;
#   - its `all`: the companion library it links and nothing else of
#     vivezeru5 (not the readers' library, the tool, tests or hosts);
#   - its installation and package: its program alone.
# Then runs the program, which reads the example through the companion, from
# the build tree and, the build tree gone, from its installation: static
# libraries by default, or (-DSHARED=ON) shared ones installed beside it.
#   -DHOW=subdirectory|fetchcontent  -DSOURCE_DIR=vivezeru5's sources
#   -DWORK_DIR=scratch directory  -DEXAMPLE=examples/sounding_type5.txt
#   -DGENERATOR=  -DCXX_COMPILER=  [-DSHARED=ON]
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/script_support.cmake)
require_variables(HOW SOURCE_DIR WORK_DIR EXAMPLE GENERATOR CXX_COMPILER)
if(NOT DEFINED SHARED)
  set(SHARED OFF)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
set(build ${WORK_DIR}/build)
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DHOW=${HOW} -DVIVEZERU5_SOURCE_DIR=${SOURCE_DIR}
    -DSHARED=${SHARED} -DFETCHCONTENT_FULLY_DISCONNECTED=ON)

# Nothing forced into the parent's cache.
file(STRINGS ${build}/CMakeCache.txt cached REGEX "^(CMAKE_BUILD_TYPE|VIVEZERU5_[A-Z_]+):")
foreach(expected "CMAKE_BUILD_TYPE:STRING=" "VIVEZERU5_BUILD_TESTS:BOOL=OFF" "VIVEZERU5_BUILD_TOOLS:BOOL=OFF"
                 "VIVEZERU5_INSTALL:BOOL=OFF" "VIVEZERU5_BUILD_BENCHMARKS:BOOL=OFF" "VIVEZERU5_BUILD_FUZZERS:BOOL=OFF")
  if(NOT expected IN_LIST cached)
    message(FATAL_ERROR "the parent's cache does not hold ${expected}:\n${cached}")
  endif()
endforeach()

run(${CMAKE_COMMAND} --build ${build} -j 2)
file(GLOB_RECURSE built RELATIVE ${build} LIST_DIRECTORIES false
     ${build}/*.so ${build}/*.so.* ${build}/*.a ${build}/*.dll ${build}/vivezeru5 ${build}/*_tests ${build}/*host*)
list(FILTER built EXCLUDE REGEX "CMakeFiles/")
list(TRANSFORM built REPLACE "^.*/" "")
list(SORT built)
if(SHARED)
  set(expected libvivezeru5_reading.so libvivezeru5_reading.so.0 libvivezeru5_reading.so.0.1.0)
  set(expected_installed bin/parent_app lib/libvivezeru5_reading.so.0 lib/libvivezeru5_reading.so.0.1.0)
else()
  set(expected libvivezeru5_reading.a)
  set(expected_installed bin/parent_app)
endif()
if(NOT built STREQUAL expected)
  message(FATAL_ERROR "the parent's `all` built '${built}', expected '${expected}'")
endif()

run(${build}/parent_app ${EXAMPLE})
if(NOT output STREQUAL "read, type5, 3 stations\n")
  message(FATAL_ERROR "parent_app printed '${output}'")
endif()

run(${CMAKE_COMMAND} --install ${build} --prefix ${WORK_DIR}/prefix)
file(GLOB_RECURSE installed RELATIVE ${WORK_DIR}/prefix ${WORK_DIR}/prefix/*)
list(SORT installed)
if(NOT installed STREQUAL expected_installed)
  message(FATAL_ERROR "the parent's installation holds '${installed}', not '${expected_installed}'")
endif()

run(${CMAKE_COMMAND} --build ${build} --target package)
run(${CMAKE_COMMAND} -E tar tf ${build}/embedding_parent-2.3.4-Linux.tar.gz)
string(STRIP "${output}" packaged)
string(REPLACE "\n" ";" packaged "${packaged}")
list(FILTER packaged EXCLUDE REGEX "/$")
list(SORT packaged)
list(TRANSFORM expected_installed PREPEND "embedding_parent-2.3.4-Linux/")
if(NOT packaged STREQUAL expected_installed)
  message(FATAL_ERROR "the parent's package holds '${packaged}', not '${expected_installed}'")
endif()

# The installed program runs on its own: the build tree, and the libraries in it, gone.
file(REMOVE_RECURSE ${build})
run(${WORK_DIR}/prefix/bin/parent_app ${EXAMPLE})
if(NOT output STREQUAL "read, type5, 3 stations\n")
  message(FATAL_ERROR "the installed parent_app printed '${output}'")
endif()
message(STATUS "the parent (${HOW}, shared ${SHARED}) built, installed and packaged its own, which runs")
