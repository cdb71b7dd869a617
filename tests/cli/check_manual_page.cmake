# Renders the tool's manual page as man(1) shows it and checks it: groff has
# nothing to warn about, every section is there, and every command, option and
# format is named, those of the literal lists below and every option the
# tool's --help lists.
#
#   cmake -DPAGE=build/.../vivezeru5.1 -DTOOL=path -DVERSION=0.1.0 -P check_manual_page.cmake
#
# Prints SKIPPED: when neither man nor groff is installed (Debian: man-db,
# groff-base).
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/script_support.cmake)
require_variables(PAGE TOOL VERSION)
if(NOT EXISTS "${PAGE}")
  message(FATAL_ERROR "no manual page ${PAGE}")
endif()
find_program(GROFF groff)
find_program(MAN man)
if(NOT GROFF AND NOT MAN)
  message("SKIPPED: neither man nor groff is installed")
  return()
endif()

# Macros misused, lines set too long, characters groff does not know.
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -ww -z "${PAGE}" RESULT_VARIABLE status ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff warns about ${PAGE}:\n${warnings}")
  endif()
endif()

if(MAN)
  set(render ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80 ${MAN} -l "${PAGE}")
else()
  set(render ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${GROFF} -man -Tutf8 -P-cbou "${PAGE}")
endif()
run(${render})
set(page "${output}")

function(expect pattern what)
  if(NOT page MATCHES "${pattern}")
    message(FATAL_ERROR "the rendered manual page has no ${what} (${pattern}):\n${page}")
  endif()
endfunction()

# Section headings start a line; what they hold is indented by seven.
foreach(section NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS "OPTION SYNTAX" "FORMAT RECOGNITION"
                "UNITS AND MARKS" DIRECTORIES ENCODING PROBLEMS "EXIT STATUS" EXAMPLES)
  expect("\n${section}\n       [^ ]" "section ${section}")
endforeach()
expect("^VIVEZERU5\\(1\\) +User Commands +VIVEZERU5\\(1\\)\n" "heading")
expect("\nvivezeru5 ${VERSION} +VIVEZERU5\\(1\\)\n*$" "footer with the library's version")
expect("\n       vivezeru5 - read Velmor station data files\n" "name line")

# Each command's synopsis, and its entry under COMMANDS.
foreach(command show dump batch skewt)
  expect("\n       vivezeru5 ${command} \\[--format FORMAT\\] " "synopsis of ${command}")
  expect("\n       ${command} FILE" "entry of ${command}")
endforeach()
expect("\n       vivezeru5 --help \\| --version\n" "synopsis of --help and --version")

# Every option, with its one-letter form and the name of its value.
foreach(option "-f, --format FORMAT" "--csv" "--json" "--na TEXT" "-s, --station ID" "--sounding N"
               "-j, --jobs N" "-o, --output OUT" "--include GLOB" "--exclude GLOB" "--follow-links"
               "-v, --verbose" "-q, --quiet" "-h, --help" "--version")
  expect("\n       ${option}[ \n]" "option ${option}")
endforeach()
# Every format under --format, with the function that reads it.
foreach(format "type5 .*readVelmorData5" "type5-plain .*readVelmor5Only" "rozedu .*readRozeduData"
               "surface .*ReadVelmorData1")
  expect("\n              ${format}\\)" "format ${format}")
endforeach()

# Every option the tool's --help lists is in the manual as well.
run(${TOOL} --help)
string(REGEX MATCHALL "\n  (-[a-z], )?--[a-z-]+( [A-Z]+)?" listed "${output}")
list(LENGTH listed count)
if(count LESS 15)
  message(FATAL_ERROR "found ${count} options in the tool's --help, not 15 or more:\n${output}")
endif()
foreach(option IN LISTS listed)
  string(STRIP "${option}" option)
  string(REPLACE "|" "\\|" option "${option}")
  expect("\n       ${option}[ \n]" "option ${option} of the tool's --help")
endforeach()
message(STATUS "manual page: ${count} options, 4 commands, 4 formats")
