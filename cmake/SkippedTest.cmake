# vivezeru5_add_skipped_test(NAME REASON [LABEL...]): a test that cannot run in
# this build reports itself skipped, with the reason, instead of vanishing.
function(vivezeru5_add_skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:" LABELS "${ARGN}")
endfunction()
