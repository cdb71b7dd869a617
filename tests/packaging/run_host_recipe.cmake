cmake_minimum_required(VERSION 3.25)
# Runs one host recipe of docs/hosts.md as a reader would: the command lines
# of its section marked "# Linux", exactly as written, one after the other
# with sh, in a scratch directory holding the recipe's program and the
# bundled example, with PKG_CONFIG_PATH naming an installed library. What the
# last line (the program's run) prints is compared with the expected lines;
# the library's progress lines, which each language's runtime interleaves
# with its own output in its own way, are left out of the comparison.
#
#   -DDOCUMENT=docs/hosts.md  -DHEADING=the recipe's "### " heading
#   -DSOURCE=the recipe's program  -DEXAMPLE=examples/sounding_type5.txt
#   -DPKG_CONFIG_DIR=the installed library's lib/pkgconfig
#   -DWORK_DIR=scratch directory  -DEXPECTED=file of the expected lines
include(${CMAKE_CURRENT_LIST_DIR}/script_support.cmake)
require_variables(DOCUMENT HEADING SOURCE EXAMPLE PKG_CONFIG_DIR WORK_DIR EXPECTED)

# The recipe's section: from its heading to the next heading.
file(READ "${DOCUMENT}" document)
string(REPLACE ";" "<semicolon>" document "${document}")
string(FIND "${document}" "\n### ${HEADING}\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${DOCUMENT} has no section \"### ${HEADING}\"")
endif()
string(SUBSTRING "${document}" ${start} -1 section)
string(REGEX REPLACE "^\n### [^\n]*\n" "" section "${section}")
string(REGEX REPLACE "\n##+ .*$" "" section "${section}")

# Its shell blocks' lines that say they are for Linux.
string(REGEX MATCHALL "```sh\n[^`]*```" blocks "${section}")
set(commands "")
foreach(block IN LISTS blocks)
  string(REPLACE "\n" ";" block_lines "${block}")
  foreach(line IN LISTS block_lines)
    if(line MATCHES "#[ ]+Linux")
      string(REPLACE "<semicolon>" "\\;" line "${line}")
      list(APPEND commands "${line}")
    endif()
  endforeach()
endforeach()
if(NOT commands)
  message(FATAL_ERROR "the section \"### ${HEADING}\" of ${DOCUMENT} has no command line marked # Linux")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY "${SOURCE}" "${EXAMPLE}" DESTINATION "${WORK_DIR}")
foreach(command IN LISTS commands)
  message(STATUS "$ ${command}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${PKG_CONFIG_DIR}" sh -c "${command}"
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${command}\n${output}${errors}")
  endif()
endforeach()

string(REGEX REPLACE "New Method \\.\\.\\. [A-Za-z]+ end\n" "" printed "${output}")
file(READ "${EXPECTED}" expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "the recipe printed:\n${output}\nexpected (besides the progress lines):\n${expected}")
endif()
message(STATUS "the recipe printed the expected lines")
