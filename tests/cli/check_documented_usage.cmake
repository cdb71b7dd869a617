# The usage lines the documentation shows are those the tool prints: each
# fenced block of README.md or docs/*.md that starts with "vivezeru5 show" must
# be the usage of `vivezeru5 --help`, one that starts with "vivezeru5 skewt"
# that of `vivezeru5 skewt --help` (without "usage: " and its indent). Each
# command line of the manual's EXAMPLES is one README.md or docs/tool.md shows.
#
#   cmake -DTOOL=path -DSOURCE_DIR=repository -P check_documented_usage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/script_support.cmake)
require_variables(TOOL SOURCE_DIR)

# The usage lines at the head of the help, as the documentation writes them.
function(usage_of variable)
  run(${TOOL} ${ARGN} --help)
  string(FIND "${output}" "\n\n" end)
  string(SUBSTRING "${output}" 0 ${end} usage)
  string(REGEX REPLACE "\n......." "\n" usage "\n${usage}\n")
  string(SUBSTRING "${usage}" 1 -1 usage)
  set(${variable} "${usage}" PARENT_SCOPE)
endfunction()
usage_of(tool_usage)
usage_of(skewt_usage skewt)

file(GLOB pages ${SOURCE_DIR}/README.md ${SOURCE_DIR}/docs/*.md)
set(found 0)
foreach(page IN LISTS pages)
  file(READ ${page} text)
  string(REGEX MATCHALL "```\nvivezeru5 (show|skewt) [^`]*```" blocks "${text}")
  foreach(block IN LISTS blocks)
    string(REGEX REPLACE "^```\n(.*)```$" "\\1" block "${block}")
    set(expected "${tool_usage}")
    if(block MATCHES "^vivezeru5 skewt")
      set(expected "${skewt_usage}")
    else()
      math(EXPR found "${found} + 1")
    endif()
    if(NOT block STREQUAL expected)
      message(FATAL_ERROR "${page} shows the usage\n${block}\nthe tool prints\n${expected}")
    endif()
  endforeach()
endforeach()
if(found EQUAL 0)
  message(FATAL_ERROR "no page of README.md or docs/ shows the tool's usage lines")
endif()

# The manual's examples, from its source: the lines between .nf and .fi.
run(${TOOL} --man)
string(REGEX MATCHALL "\n\\.nf\n[^\n]*\n\\.fi\n" example_blocks "${output}")
list(LENGTH example_blocks example_count)
if(example_count LESS 4)
  message(FATAL_ERROR "the manual page shows ${example_count} examples, not 4 or more")
endif()
file(READ ${SOURCE_DIR}/README.md readme)
file(READ ${SOURCE_DIR}/docs/tool.md tool_page)
foreach(block IN LISTS example_blocks)
  string(REGEX REPLACE "^\n\\.nf\n(.*)\n\\.fi\n$" "\\1" example "${block}")
  string(REPLACE "\\-" "-" example "${example}")
  string(REPLACE "\\e" "\\" example "${example}")
  string(FIND "${readme}" "${example}" in_readme)
  string(FIND "${tool_page}" "${example}" in_tool_page)
  if(in_readme EQUAL -1 AND in_tool_page EQUAL -1)
    message(FATAL_ERROR "the manual's example\n${example}\nis in neither README.md nor docs/tool.md")
  endif()
endforeach()
message(STATUS "the documented usage lines are the tool's; the manual's ${example_count} examples are the documentation's")
