# Parents that take the source tree by add_subdirectory and by FetchContent,
# each building the core again (a minute or two): in the packaging tier. The
# first builds with this build's compiler and static libraries; the second
# with clang, when there is one, and shared libraries installed beside the
# parent's program.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(VIVEZERU5_EMBEDDING_CLANG NAMES clang++)
  set(fetchcontent_compiler ${CMAKE_CXX_COMPILER})
  if(VIVEZERU5_EMBEDDING_CLANG)
    set(fetchcontent_compiler ${VIVEZERU5_EMBEDDING_CLANG})
  endif()
  foreach(how subdirectory fetchcontent)
    if(how STREQUAL "subdirectory")
      set(compiler ${CMAKE_CXX_COMPILER})
      set(shared OFF)
    else()
      set(compiler ${fetchcontent_compiler})
      set(shared ON)
    endif()
    add_test(NAME embedding.${how}
      COMMAND ${CMAKE_COMMAND} -DHOW=${how} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
              -DWORK_DIR=${PROJECT_BINARY_DIR}/embedding-${how}
              -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/sounding_type5.txt
              -DGENERATOR=${CMAKE_GENERATOR} -DCXX_COMPILER=${compiler} -DSHARED=${shared}
              -P ${CMAKE_CURRENT_LIST_DIR}/run_embedding.cmake)
    set_tests_properties(embedding.${how} PROPERTIES LABELS packaging TIMEOUT 900)
  endforeach()
endif()
