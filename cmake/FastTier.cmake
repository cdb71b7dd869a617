# The fast tier, `ctest -L fast`: what a developer runs between two edits, in
# under a minute on two cores — the unit tests, the command-line and skew-T
# cases, the host cases and the Python bindings. The full run (the README's
# test command) adds the witness comparisons, the hardening, thread, memory
# and packaging tests, the benchmarks' smoke runs and the long tests.
#
# GoogleTest cases are labelled fast where they are discovered; each
# directory that adds tests calls vivezeru5_label_fast_tier() at its end, which
# labels every other test of the directory by the labels it has.
set(VIVEZERU5_SLOW_LABELS witness hardening threads packaging bench long windows)
set(VIVEZERU5_FAST_LABELS cli skewt host python)

function(vivezeru5_label_fast_tier)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    if(NOT labels)
      set(labels "")
    endif()
    # Unlabelled: the export and runtime checks, a second each.
    set(fast TRUE)
    if(NOT labels STREQUAL "")
      set(fast FALSE)
      foreach(label IN LISTS VIVEZERU5_FAST_LABELS)
        if(label IN_LIST labels)
          set(fast TRUE)
        endif()
      endforeach()
    endif()
    foreach(label IN LISTS VIVEZERU5_SLOW_LABELS)
      if(label IN_LIST labels)
        set(fast FALSE)
      endif()
    endforeach()
    if(test STREQUAL "python.install")
      set(fast FALSE)  # builds a wheel into a fresh virtual environment
    endif()
    if(fast)
      set_property(TEST ${test} APPEND PROPERTY LABELS fast)
    endif()
  endforeach()
endfunction()
