cmake_minimum_required(VERSION 3.25)
# Fails when the library's object files hold an arithmetic instruction of a
# kind the results must not depend on:
#   x87 (32-bit Windows): arithmetic with the x87 unit, whose results would
#     hang on the precision the host leaves in the x87 control word. Loads,
#     stores and exact conversions through x87 registers (the 32-bit calling
#     convention returns floating values in them) are allowed.
#   fused-multiply-add (64-bit ARM): a multiply and an add rounded once where
#     the method rounds twice (what -ffp-contract=off forbids).
#
#   -DOBJDUMP=the target's objdump  -DOBJECTS=object files separated by |
#   -DFORBIDDEN=x87|fused-multiply-add
string(REPLACE "|" ";" objects "${OBJECTS}")
if(FORBIDDEN STREQUAL "x87")
  set(forbidden "^f(i?(add|sub|subr|mul|div|divr)p?[slt]?|sqrt|prem1?|sin|cos|sincos|ptan|patan|yl2x|yl2xp1|2xm1|scale|rndint)$")
  set(what "x87 arithmetic")
  set(verdict "compute in SSE2")
elseif(FORBIDDEN STREQUAL "fused-multiply-add")
  set(forbidden "^(fn?m(add|sub)|fml[as])$")
  set(what "fused multiply-adds")
  set(verdict "hold no fused multiply-add")
else()
  message(FATAL_ERROR "FORBIDDEN is '${FORBIDDEN}': use x87 or fused-multiply-add")
endif()
set(failures "")
foreach(object IN LISTS objects)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -d failed on ${object}")
  endif()
  string(REGEX MATCHALL "\n[ \t]*[0-9a-f]+:\t[a-z0-9]+" instructions "${listing}")
  set(found "")
  foreach(instruction IN LISTS instructions)
    string(REGEX REPLACE ".*\t" "" mnemonic "${instruction}")
    if(mnemonic MATCHES "${forbidden}")
      list(APPEND found ${mnemonic})
    endif()
  endforeach()
  if(found)
    list(REMOVE_DUPLICATES found)
    get_filename_component(name "${object}" NAME)
    string(APPEND failures "${name}: ${found}\n")
  endif()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${what} in the library:\n${failures}")
endif()
list(LENGTH objects count)
message(STATUS "${count} object files ${verdict}")
