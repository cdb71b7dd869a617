# The C++ layer (vivezeru5/vivezeru5.hpp): its unit tests and the programs
# of docs/cpp.md. Processed in the tests/ directory.

# The strictest warnings a consumer may build the header with.
set(VIVEZERU5_CXX_CONSUMER_WARNINGS -Wall -Wextra -Wconversion -Wsign-conversion -Wold-style-cast -Wpedantic
    -Wfloat-equal -Wdouble-promotion -Wshadow -Werror)

# A C++17 program on the header, built as a consumer builds it: vivezeru5::cxx
# must leave it C++17 (it asserts so), and the header must be clean under
# the warnings above. Checked by hand on the type-5 example: 3 stations of
# 15, 7 and 6 levels, 26 12 08 12 on the date line, 28 °C at 1000 hPa first.
add_executable(vivezeru5_cxx17_program ${CMAKE_CURRENT_LIST_DIR}/cxx17_program.cpp)
target_link_libraries(vivezeru5_cxx17_program PRIVATE vivezeru5::cxx)
set_target_properties(vivezeru5_cxx17_program PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
if(NOT MSVC)
  target_compile_options(vivezeru5_cxx17_program PRIVATE ${VIVEZERU5_CXX_CONSUMER_WARNINGS})
endif()
add_test(NAME cxx.cxx17_program COMMAND vivezeru5_cxx17_program ${PROJECT_SOURCE_DIR}/examples/sounding_type5.txt)
set_tests_properties(cxx.cxx17_program PROPERTIES LABELS fast
  PASS_REGULAR_EXPRESSION "^type5: 3 stations, 28 levels, 2026-12-08 12h, first 28.0 °C\n$")
# The header through each compiler at hand, as C++17 and C++20 (the C++20
# conveniences switched on), warnings as errors, every template of it
# instantiated (header_templates.cpp).
if(NOT CMAKE_CROSSCOMPILING AND NOT MSVC)
  foreach(compiler g++ clang++)
    find_program(VIVEZERU5_CXX_CHECK_${compiler} NAMES ${compiler})
    set(path "${VIVEZERU5_CXX_CHECK_${compiler}}")
    if(NOT path)
      continue()
    endif()
    # clang also holds the loops to its range-loop analysis (a reference bound
    # to an element made as it is reached, a copy where a reference binds).
    set(loop_warnings "")
    if(compiler STREQUAL "clang++")
      set(loop_warnings -Wrange-loop-analysis)
    endif()
    foreach(standard 17 20)
      add_test(NAME cxx.header.${compiler}.cxx${standard}
        COMMAND ${path} -std=c++${standard} -fsyntax-only ${VIVEZERU5_CXX_CONSUMER_WARNINGS} ${loop_warnings}
                -I${VIVEZERU5_PUBLIC_INCLUDE_DIR} ${CMAKE_CURRENT_LIST_DIR}/header_templates.cpp)
      # A compilation of several seconds each: in the packaging tier, with the other consumer builds.
      set_tests_properties(cxx.header.${compiler}.cxx${standard} PROPERTIES LABELS packaging)
    endforeach()
  endforeach()
endif()

# One definition in C++17 and C++20 units of one program (g++'s -flto -Wodr).
find_program(VIVEZERU5_CXX_CHECK_GXX NAMES g++)
if(VIVEZERU5_CXX_CHECK_GXX AND VIVEZERU5_SHARED_LIBS AND NOT CMAKE_CROSSCOMPILING AND NOT WIN32
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_test(NAME cxx.odr_cxx17_cxx20
    COMMAND ${CMAKE_COMMAND} -DCXX=${VIVEZERU5_CXX_CHECK_GXX} -DINCLUDE=${VIVEZERU5_PUBLIC_INCLUDE_DIR}
            -DLIBRARY_DIR=$<TARGET_FILE_DIR:vivezeru5_reading> -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/odr -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/sounding_type5.txt
            "-DSANITIZER_FLAGS=${VIVEZERU5_SANITIZER_FLAGS}" -P ${CMAKE_CURRENT_LIST_DIR}/check_odr.cmake)
  set_tests_properties(cxx.odr_cxx17_cxx20 PROPERTIES LABELS packaging)
endif()
# A Windows host of the static library imports nothing (MinGW's compiler, when installed).
find_program(VIVEZERU5_MINGW_GCC NAMES x86_64-w64-mingw32-gcc)
find_program(VIVEZERU5_MINGW_NM NAMES x86_64-w64-mingw32-nm)
if(VIVEZERU5_MINGW_GCC AND VIVEZERU5_MINGW_NM AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME cxx.static_imports_nothing
    COMMAND ${CMAKE_COMMAND} -DCC=${VIVEZERU5_MINGW_GCC} -DNM=${VIVEZERU5_MINGW_NM}
            -DINCLUDE=${VIVEZERU5_PUBLIC_INCLUDE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/static_import
            -P ${CMAKE_CURRENT_LIST_DIR}/check_static_import.cmake)
  set_tests_properties(cxx.static_imports_nothing PROPERTIES LABELS packaging)
endif()

add_executable(vivezeru5_cxx_tests
  ${CMAKE_CURRENT_LIST_DIR}/cxx_interface_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cxx_soundness_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/one_open_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cxx_parameters_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/failed_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/named_format_test.cpp)
target_link_libraries(vivezeru5_cxx_tests PRIVATE vivezeru5::cxx GTest::gtest_main)
target_compile_definitions(vivezeru5_cxx_tests PRIVATE
  VIVEZERU5_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VIVEZERU5_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
  VIVEZERU5_REAL_DATA="${VIVEZERU5_REAL_DATA}")
# A plugin built with hidden visibility shares the program's status codes
# (the category object is the companion library's): with a shared companion only.
if(VIVEZERU5_SHARED_LIBS AND NOT WIN32)
  add_library(vivezeru5_cxx_hidden_plugin SHARED ${CMAKE_CURRENT_LIST_DIR}/hidden_plugin.cpp)
  target_link_libraries(vivezeru5_cxx_hidden_plugin PRIVATE vivezeru5::cxx)
  set_target_properties(vivezeru5_cxx_hidden_plugin PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(vivezeru5_cxx_tests PRIVATE vivezeru5_cxx_hidden_plugin)
  target_compile_definitions(vivezeru5_cxx_tests PRIVATE VIVEZERU5_HIDDEN_PLUGIN=1)
endif()
gtest_discover_tests(vivezeru5_cxx_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS fast)

# Each ```cpp block of docs/cpp.md whose first line is "// NAME.cpp: ..." is
# a whole program, written out here at configure time and built as a
# consumer would build it.
set(document ${PROJECT_SOURCE_DIR}/docs/cpp.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${document})
file(READ ${document} text)
string(REPLACE ";" "<semicolon>" text "${text}")
string(REGEX MATCHALL "```cpp\n// [a-z_]+\\.cpp:[^`]*```" blocks "${text}")
set(VIVEZERU5_DOCS_CXX_PROGRAMS "")
foreach(block IN LISTS blocks)
  string(REGEX MATCH "^```cpp\n// ([a-z_]+)\\.cpp:" heading "${block}")
  set(program ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^```cpp\n" "" source "${block}")
  string(REGEX REPLACE "```$" "" source "${source}")
  string(REPLACE "<semicolon>" ";" source "${source}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/docs_cpp/${program}.cpp CONTENT "${source}" @ONLY)
  add_executable(vivezeru5_docs_${program} ${CMAKE_CURRENT_BINARY_DIR}/docs_cpp/${program}.cpp)
  target_link_libraries(vivezeru5_docs_${program} PRIVATE vivezeru5::cxx)
  if(NOT MSVC)
    target_compile_options(vivezeru5_docs_${program} PRIVATE ${VIVEZERU5_CXX_CONSUMER_WARNINGS})
  endif()
  list(APPEND VIVEZERU5_DOCS_CXX_PROGRAMS ${program})
endforeach()
# The programs' loops through clang's range-loop analysis too (no reference
# bound to an element made as it is reached, no copy where one binds).
if(VIVEZERU5_CXX_CHECK_clang++ AND NOT CMAKE_CROSSCOMPILING AND NOT MSVC)
  foreach(program IN LISTS VIVEZERU5_DOCS_CXX_PROGRAMS)
    add_test(NAME docs.cpp.loops_${program}
      COMMAND ${VIVEZERU5_CXX_CHECK_clang++} -std=c++20 -fsyntax-only ${VIVEZERU5_CXX_CONSUMER_WARNINGS}
              -Wrange-loop-analysis -I${VIVEZERU5_PUBLIC_INCLUDE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/docs_cpp/${program}.cpp)
    set_tests_properties(docs.cpp.loops_${program} PROPERTIES LABELS packaging)
  endforeach()
endif()
foreach(program cape levels)
  if(NOT program IN_LIST VIVEZERU5_DOCS_CXX_PROGRAMS)
    message(FATAL_ERROR "docs/cpp.md has no program ${program}.cpp (found: ${VIVEZERU5_DOCS_CXX_PROGRAMS})")
  endif()
endforeach()

# levels.cpp on the first station of the type-5 example: 10001 has 15 levels,
# the first 1000 hPa, 28 / 22 °C; the block's 3 stations of 5 + 90 + 19
# floats, the header's 6 and the terminator: 349 floats, the last -9999.
add_test(NAME docs.cpp.levels COMMAND vivezeru5_docs_levels ${PROJECT_SOURCE_DIR}/examples/sounding_type5.txt)
set_tests_properties(docs.cpp.levels PROPERTIES LABELS cli
  PASS_REGULAR_EXPRESSION "^station 10001: 15 levels\n1000 hPa: 28.0 / 22.0 °C\n.*\n[0-9]+ floats, the last -9999\n$")

# cape.cpp on the real soundings, against the tool's batch --csv of the same files
# (run by this machine's Python, so not in a cross build).
set(python "${VIVEZERU5_PYTHON}")
if(NOT python)
  set(python /usr/bin/python3)  # python/ names it later
endif()
if(EXISTS "${python}" AND TARGET vivezeru5_cli AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME docs.cpp.cape
    COMMAND ${python} ${CMAKE_CURRENT_LIST_DIR}/compare_cape_with_tool.py
            $<TARGET_FILE:vivezeru5_docs_cape> $<TARGET_FILE:vivezeru5_cli> ${VIVEZERU5_REAL_DATA})
  set_tests_properties(docs.cpp.cape PROPERTIES LABELS cli SKIP_RETURN_CODE 77)
endif()
