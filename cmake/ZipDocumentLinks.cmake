# Run at installation on Windows (cmake/Packaging.cmake), so that the ZIP's
# Markdown files link only to what the ZIP holds: in each installed .md file
# under VIVEZERU5_DOCUMENTS_ROOT, a relative link whose file the ZIP holds is
# kept; one to a public header (vivezeru5/NAME.h in the repository) points
# at include/vivezeru5/NAME.h; any other (BENCHMARKS.md, python/README.md:
# files of the source repository only) becomes its plain text.
file(GLOB_RECURSE documents "${VIVEZERU5_DOCUMENTS_ROOT}/*.md")
foreach(document IN LISTS documents)
  get_filename_component(folder "${document}" DIRECTORY)
  file(RELATIVE_PATH to_root "${folder}" "${VIVEZERU5_DOCUMENTS_ROOT}")
  if(NOT to_root STREQUAL "")
    string(REGEX REPLACE "/+$" "" to_root "${to_root}")
    string(APPEND to_root "/")
  endif()
  file(READ "${document}" text)
  set(changed "${text}")
  string(REGEX MATCHALL "\\[[^]\n]*\\]\\([^)\n]*\\)" links "${text}")
  list(REMOVE_DUPLICATES links)
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\[([^]\n]*)\\]\\(([^)\n]*)\\)$" "\\1" words "${link}")
    string(REGEX REPLACE "^\\[([^]\n]*)\\]\\(([^)\n]*)\\)$" "\\2" target "${link}")
    string(REGEX REPLACE "#.*$" "" target_file "${target}")
    string(REGEX MATCH "#.*$" anchor "${target}")
    if(target_file STREQUAL "" OR target MATCHES "^[a-z]+:" OR EXISTS "${folder}/${target_file}")
      continue()
    endif()
    # The path from the repository's top, as the source tree lays it out
    # (the ZIP keeps README.md and docs/ where the repository has them).
    file(RELATIVE_PATH from_top "${VIVEZERU5_DOCUMENTS_ROOT}" "${folder}/${target_file}")
    if(from_top MATCHES "^vivezeru5/[^/]+\\.h$")
      string(REPLACE "${link}" "[${words}](${to_root}include/${from_top}${anchor})" changed "${changed}")
    else()
      string(REPLACE "${link}" "${words}" changed "${changed}")
    endif()
  endforeach()
  if(NOT changed STREQUAL text)
    file(WRITE "${document}" "${changed}")
  endif()
endforeach()
