# The tool is a client of the C++ interface (vivezeru5/vivezeru5.hpp): it
# calls no function of the companion's C API and names none of its types or
# constants, keeps no list of file formats
# of its own, holds its platform code in few files and few files at its top,
# and includes its headers one way: by their path below tools/.
# Each rule below is a pattern, where it is looked for and how many files
# may hold it; the counts only ever go down.
#
#   cmake -DSOURCE_DIR=<the repository> -P check_tool_layout.cmake

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repository> -P check_tool_layout.cmake")
endif()
set(tools ${SOURCE_DIR}/tools)
file(GLOB_RECURSE tool_sources RELATIVE ${tools} ${tools}/*.cpp ${tools}/*.h)
file(GLOB top_sources RELATIVE ${tools} ${tools}/*.cpp ${tools}/*.h)
list(LENGTH tool_sources source_count)
if(source_count LESS 10)
  message(FATAL_ERROR "found ${source_count} sources under ${tools}: not the tool's folder")
endif()

# The files of `sources` whose text matches `pattern`, into `out`.
function(files_matching out pattern)
  set(found)
  foreach(source IN LISTS ARGN)
    file(STRINGS ${tools}/${source} hits REGEX "${pattern}")
    if(hits)
      list(APPEND found ${source})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(failures 0)
# rule name | pattern | files that may hold it
set(rules
  "a call of a C function of the companion|vivezeru5_[a-z_0-9]*\\(|0"
  "an enumeration of file formats|enum class [A-Za-z]*Format|0"
  "platform conditions|(_WIN32|__APPLE__|__linux__)|2"
  "the prefix of a message on standard error (the messages and their header)|\"vivezeru5: |2"
  "a test for a terminal|isatty|1"
  "an output writer named outside the writers' files (ask its entry, not which it is)|k(Csv|Json|JsonLines)Table|tableWriterNamed\\(\"|5"
  "a header included by its name alone (include it by its path below tools/)|#include \"[^/\"]*\"|0")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 name)
  list(GET parts -1 allowed)
  list(LENGTH parts part_count)
  math(EXPR last "${part_count} - 2")
  list(SUBLIST parts 1 ${last} pattern_parts)
  list(JOIN pattern_parts "|" pattern)
  files_matching(holders "${pattern}" ${tool_sources})
  list(LENGTH holders count)
  if(count GREATER allowed)
    message(SEND_ERROR "${name} (${pattern}) in ${count} files, at most ${allowed}: ${holders}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# The companion's C names: the tool takes the header's types, enumerations and
# constants (ValueName, Outcome, FormatShape, missing_value...), so no C type
# (vivezeru5_...) and no macro of the C headers (VIVEZERU5_...) appears in
# tools/, comments included. The only VIVEZERU5_ names left are the project's
# own: the build's VIVEZERU5_WITH_ZLIB and the map's environment variable
# VIVEZERU5_COASTLINES.
set(c_names)
foreach(source IN LISTS tool_sources)
  file(STRINGS ${tools}/${source} hits REGEX "vivezeru5_[a-z]|VIVEZERU5_[A-Z]")
  foreach(hit IN LISTS hits)
    string(REGEX REPLACE "VIVEZERU5_(WITH_ZLIB|COASTLINES)" "" rest "${hit}")
    if(rest MATCHES "vivezeru5_[a-z][a-z_0-9]*|VIVEZERU5_[A-Z][A-Z_0-9]*")
      list(APPEND c_names "${source}: ${CMAKE_MATCH_0}")
    endif()
  endforeach()
endforeach()
if(c_names)
  list(JOIN c_names ", " c_list)
  message(SEND_ERROR "the companion's C names in tools/ (take the header's): ${c_list}")
  math(EXPR failures "${failures} + 1")
endif()

set(top_allowed 10)
list(LENGTH top_sources top_count)
if(top_count GREATER top_allowed)
  message(SEND_ERROR "${top_count} sources at the top of tools/, at most ${top_allowed}: ${top_sources}")
  math(EXPR failures "${failures} + 1")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the tool's layout rules broken")
endif()
message(STATUS "the tool's layout rules hold (${source_count} sources, ${top_count} at the top)")
