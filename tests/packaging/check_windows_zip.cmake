cmake_minimum_required(VERSION 3.25)
# Unpacks a Windows ZIP and builds hosts against it as a user would, with
# mingw-w64: tests/host/host.c once linked against lib/vivezeru5.lib (the
# import library for Visual C++), once loading bin/vivezeru5.dll with
# LoadLibrary, and tests/consumer through the ZIP's CMake package. The linked
# host must import the four readers from vivezeru5.dll by their undecorated
# names. When a Windows emulator is given, both hosts run on every example
# and every file of tests/cli/data/ and must write the Linux host's blocks,
# standard output and standard error (tests/host/golden/blocks.*, CRLF read
# as LF), and the consumer must print what it prints on Linux.
#
# The DLLs and bin/vivezeru5.exe are stripped (no .debug_* section) and each
# names its debug file in a .gnu_debuglink section; the -debug ZIP, unpacked
# over the ZIP, puts that file beside each image. The tool imports system
# DLLs, its C runtime and the library's DLLs only (no libstdc++, libgcc,
# threads or zlib DLL), carries a version resource and a manifest and, run,
# prints what the Linux tool prints, and reads, walks and names files in
# folders named outside the code page, .gz among them
# (tests/cli/check_unicode_paths.cmake). Every relative link of the ZIP's
# Markdown files leads to a file the ZIP holds. In the 64-bit msvcrt.dll ZIP,
# the MinGW-w64 command line of docs/hosts.md builds the C recipe, and its
# Windows lines run it in the ZIP's top folder, exactly as written; it must
# print what it prints on Linux.
#
#   -DZIP=path  -DDEBUG_ZIP=path of the -debug ZIP  -DWORK_DIR=scratch directory
#   -DSOURCE_DIR=the repository  -DVERSION=the project version
#   -DTRIPLE=x86_64-w64-mingw32|i686-w64-mingw32  -DCRT=ucrt|msvcrt
#   [-DEMULATOR=program and arguments, separated by |, that run a .exe]
include(${CMAKE_CURRENT_LIST_DIR}/script_support.cmake)
require_variables(ZIP DEBUG_ZIP WORK_DIR SOURCE_DIR VERSION TRIPLE CRT)

get_filename_component(ZIP "${ZIP}" ABSOLUTE)
get_filename_component(DEBUG_ZIP "${DEBUG_ZIP}" ABSOLUTE)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/unpacked")
run(${CMAKE_COMMAND} -E chdir "${WORK_DIR}/unpacked" ${CMAKE_COMMAND} -E tar xf "${ZIP}")
get_filename_component(top "${ZIP}" NAME_WLE)
set(unpacked "${WORK_DIR}/unpacked/${top}")

# Stripped images, each with its debug file beside it once the -debug ZIP is
# unpacked over the ZIP.
run(${CMAKE_COMMAND} -E chdir "${WORK_DIR}/unpacked" ${CMAKE_COMMAND} -E tar xf "${DEBUG_ZIP}")
file(GLOB images "${unpacked}/bin/*.dll" "${unpacked}/bin/*.exe")
foreach(image IN LISTS images)
  get_filename_component(name "${image}" NAME)
  run(${TRIPLE}-objdump -h "${image}")
  if(output MATCHES "\\.debug_" OR NOT output MATCHES "\\.gnu_debuglink")
    message(FATAL_ERROR "${top}: bin/${name} is not stripped with a debug link:\n${output}")
  endif()
  run(${TRIPLE}-objdump -h "${image}.debug")
  if(NOT output MATCHES "\\.debug_info")
    message(FATAL_ERROR "${top}: bin/${name}.debug, from the -debug ZIP, holds no debug information:\n${output}")
  endif()
endforeach()
message(STATUS "${top}: the images are stripped; their .debug files come in the -debug ZIP")

# The tool needs no DLL that the ZIP does not carry or Windows does not have.
set(tool "${unpacked}/bin/vivezeru5.exe")
run(${TRIPLE}-objdump -p "${tool}")
string(REGEX MATCHALL "DLL Name: [^\n]+" imported_dlls "${output}")
list(TRANSFORM imported_dlls REPLACE "^DLL Name: " "")
list(FILTER imported_dlls EXCLUDE REGEX "^(KERNEL32|msvcrt|api-ms-win-crt-[a-z0-9-]+|vivezeru5|vivezeru5_reading)\\.dll$")
if(imported_dlls)
  message(FATAL_ERROR "${top}: bin/vivezeru5.exe needs DLLs that do not come with it: ${imported_dlls}")
endif()
if(TRIPLE MATCHES "^i686")
  set(bits 32)
else()
  set(bits 64)
endif()
if(CRT STREQUAL "msvcrt")
  set(crt_name "msvcrt.dll")
else()
  set(crt_name "Universal CRT")
endif()
run(${CMAKE_COMMAND} -DOBJDUMP=${TRIPLE}-objdump -DIMAGE=${tool} -DVERSION=${VERSION}
    "-DDESCRIPTION=vivezeru5 command-line tool, ${bits}-bit, ${crt_name}"
    "-DMANIFEST=<requestedExecutionLevel level=|asInvoker|>true</longPathAware>"
    -P ${CMAKE_CURRENT_LIST_DIR}/check_version_resource.cmake)
message(STATUS "${top}: bin/vivezeru5.exe has its version resource and manifest")

# Relative links of README.md and docs/ (anchors aside) lead into the ZIP.
file(GLOB_RECURSE documents "${unpacked}/*.md")
set(dead_links "")
foreach(document IN LISTS documents)
  get_filename_component(folder "${document}" DIRECTORY)
  file(READ "${document}" text)
  # "](" marked first: a list element with an unmatched ']' would not split.
  string(REPLACE "](" "<link>" text "${text}")
  string(REGEX MATCHALL "<link>[^)#\n:]+" targets "${text}")
  foreach(target IN LISTS targets)
    string(REPLACE "<link>" "" target "${target}")
    if(NOT EXISTS "${folder}/${target}")
      file(RELATIVE_PATH name "${unpacked}" "${document}")
      string(APPEND dead_links "  ${name}: ${target}\n")
    endif()
  endforeach()
endforeach()
if(dead_links)
  message(FATAL_ERROR "${top}: links to files the ZIP does not hold:\n${dead_links}")
endif()

# The compiler flags of the DLL's flavour: the host frees the blocks, so it
# links the same C runtime; a 32-bit host computes in SSE2 as the DLL does.
set(flags -O1 -std=c11 -Wall -Wextra -Wpedantic -Werror -D__USE_MINGW_ANSI_STDIO=1 -static-libgcc)
if(CRT STREQUAL "ucrt")
  list(APPEND flags -specs=${SOURCE_DIR}/cmake/toolchains/link_ucrt.gcc)
endif()
if(TRIPLE MATCHES "^i686")
  list(APPEND flags -msse2 -mfpmath=sse)
endif()
set(host_source "${SOURCE_DIR}/tests/host/host.c")
set(linked "${WORK_DIR}/host_linked.exe")
set(loading "${WORK_DIR}/host_loading.exe")
run(${TRIPLE}-gcc ${flags} -DVIVEZERU5_HOST_LINKED -I${unpacked}/include ${host_source}
    ${unpacked}/lib/vivezeru5.lib -o ${linked})
run(${TRIPLE}-gcc ${flags} ${host_source} -o ${loading})

# The linked host's imports from vivezeru5.dll: the four readers, undecorated.
run(${TRIPLE}-objdump -p ${linked})
string(REGEX MATCH "DLL Name: vivezeru5\\.dll\n[^\n]*\n(([\t ]+[0-9a-f]+[\t ]+[0-9]+[\t ]+[^\n]+\n)+)" imports "${output}")
set(imported "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "[^\t\n ]+\n" imported "${imported}")
list(TRANSFORM imported STRIP)
list(SORT imported)
set(readers ReadVelmorData1 readRozeduData readVelmor5Only readVelmorData5)
if(NOT imported STREQUAL readers)
  message(FATAL_ERROR "${linked} imports '${imported}' from vivezeru5.dll, expected '${readers}':\n${output}")
endif()
message(STATUS "${top}: a host linked against lib/vivezeru5.lib imports ${readers} from vivezeru5.dll")

# The CMake package: tests/consumer with the toolchain of the DLL's flavour.
set(consumer_build "${WORK_DIR}/consumer")
if(TRIPLE MATCHES "^i686")
  set(toolchain ${SOURCE_DIR}/cmake/toolchains/i686-w64-mingw32.cmake)
else()
  set(toolchain ${SOURCE_DIR}/cmake/toolchains/x86_64-w64-mingw32.cmake)
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${consumer_build}
    -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DVIVEZERU5_WINDOWS_CRT=${CRT}
    -Dvivezeru5_DIR=${unpacked}/lib/cmake/vivezeru5 -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${consumer_build})
message(STATUS "${top}: tests/consumer built through the ZIP's CMake package")

# docs/hosts.md's MinGW-w64 line, which names this ZIP, run in its top folder.
set(recipe_lines "")
if(CRT STREQUAL "msvcrt" AND TRIPLE MATCHES "^x86_64")
  file(STRINGS "${unpacked}/docs/hosts.md" mingw_line REGEX "^x86_64-w64-mingw32-gcc .*# MinGW-w64")
  if(NOT mingw_line)
    message(FATAL_ERROR "${top}: docs/hosts.md has no MinGW-w64 command line")
  endif()
  run(${CMAKE_COMMAND} -E chdir "${unpacked}" sh -c "${mingw_line}")
  message(STATUS "${top}: the C recipe built with docs/hosts.md's MinGW-w64 line")
  # The Windows lines that follow it: the DLL put beside the program, the run.
  file(STRINGS "${unpacked}/docs/hosts.md" recipe_lines REGEX "^[^#]*[^ ] +# Windows(:.*)?$")
  list(FILTER recipe_lines INCLUDE REGEX "^(copy|read_soundings)")
  list(LENGTH recipe_lines recipe_line_count)
  if(NOT recipe_line_count EQUAL 2)
    message(FATAL_ERROR "${top}: docs/hosts.md has not the two Windows lines of the C recipe: ${recipe_lines}")
  endif()
endif()

if(NOT DEFINED EMULATOR OR EMULATOR STREQUAL "")
  return()
endif()

# The files the Linux host test reads, in its order (tests/host/CMakeLists.txt).
file(GLOB files LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/examples/* ${SOURCE_DIR}/tests/cli/data/*)
list(SORT files)
list(APPEND files tests/cli/data/no_such_file.txt)
# The linked host finds the DLL on the search path, as an installed
# application finds it on PATH.
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(emulator ${CMAKE_COMMAND} -E env "WINEPATH=${unpacked}/bin" ${emulator})
list(JOIN emulator "|" emulator)
file(MAKE_DIRECTORY "${WORK_DIR}/scratch")
foreach(host linked loading)
  list(JOIN files "|" arguments)
  execute_process(
    COMMAND ${CMAKE_COMMAND}
            -DTOOL=${${host}} -DEMULATOR=${emulator} -DCRLF_AS_LF=ON
            -DWORKING_DIRECTORY=${SOURCE_DIR} "-DARGUMENTS=${unpacked}/bin/vivezeru5.dll|${arguments}"
            -DEXPECTED_STATUS=0 -DGOLDEN=${SOURCE_DIR}/tests/host/golden/blocks -DSCRATCH=${WORK_DIR}/scratch
            -P ${SOURCE_DIR}/tests/cli/run_case.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${top}: the ${host} host's blocks differ from the Linux host's:\n${output}")
  endif()
  list(LENGTH files count)
  message(STATUS "${top}: the ${host} host read ${count} files, the Linux host's blocks")
endforeach()

# The consumer prints what it prints on Linux (tests/consumer/consumer.stdout.in).
string(REPLACE "|" ";" run_emulator "${emulator}")
run(${run_emulator} ${consumer_build}/vivezeru5_consumer.exe ${SOURCE_DIR}/examples/sounding_type5.txt)
string(REPLACE "\r\n" "\n" output "${output}")
file(READ ${SOURCE_DIR}/tests/consumer/consumer.stdout.in expected)
string(CONFIGURE "${expected}" expected @ONLY)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "${top}: the consumer printed:\n${output}\nexpected:\n${expected}")
endif()
message(STATUS "${top}: the consumer ran as on Linux")

# The tool prints what the Linux tool prints (tests/cli/golden/show_sounding.*).
execute_process(
  COMMAND ${CMAKE_COMMAND} -DTOOL=${tool} -DEMULATOR=${emulator} -DCRLF_AS_LF=ON -DWORKING_DIRECTORY=${SOURCE_DIR}
          "-DARGUMENTS=show|--json|--sounding|1|examples/sounding_rozedu.txt" -DEXPECTED_STATUS=0
          -DGOLDEN=${SOURCE_DIR}/tests/cli/golden/show_sounding -DSCRATCH=${WORK_DIR}/scratch
          -P ${SOURCE_DIR}/tests/cli/run_case.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${top}: bin/vivezeru5.exe printed otherwise than the Linux tool:\n${output}")
endif()
message(STATUS "${top}: bin/vivezeru5.exe printed what the Linux tool prints")

# The tool with names outside the code page, .gz among them.
get_filename_component(checks "${WORK_DIR}" DIRECTORY)
run(${CMAKE_COMMAND} -DTOOL=${tool} -DEMULATOR=${emulator} -DSOURCE_DIR=${SOURCE_DIR}
    -DWORK_DIR=${WORK_DIR}/unicode_paths -DLOCALE_DIR=${checks}/locales
    -P ${SOURCE_DIR}/tests/cli/check_unicode_paths.cmake)
message(STATUS "${top}: bin/vivezeru5.exe read, walked and named 探空数据, данные and données été under code pages 1252, 1251 and 936")

# The C recipe's Windows lines, in the ZIP's top folder through cmd, with
# nothing on the search path that they do not put there.
if(recipe_lines)
  string(REPLACE "|" ";" plain_emulator "${EMULATOR}")
  foreach(line IN LISTS recipe_lines)
    string(REGEX REPLACE " +# Windows.*$" "" line "${line}")
    run(${CMAKE_COMMAND} -E chdir "${unpacked}" ${plain_emulator} cmd /c "${line}")
  endforeach()
  string(REPLACE "\r\n" "\n" output "${output}")
  string(REGEX REPLACE "New Method \\.\\.\\. [A-Za-z]+ end\n" "" printed "${output}")
  file(READ ${SOURCE_DIR}/tests/packaging/host_recipes.stdout expected)
  if(NOT printed STREQUAL expected)
    message(FATAL_ERROR "${top}: the C recipe, run as docs/hosts.md writes it, printed:\n${output}\nexpected (besides the progress lines):\n${expected}")
  endif()
  message(STATUS "${top}: the C recipe, built and run as docs/hosts.md writes it, printed what it prints on Linux")
endif()
