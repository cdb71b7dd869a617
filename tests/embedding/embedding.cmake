# Parents that take the source tree by add_subdirectory and by FetchContent,
# each building the core again (a minute or two): in the packaging tier.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(how subdirectory fetchcontent)
    add_test(NAME embedding.${how}
      COMMAND ${CMAKE_COMMAND} -DHOW=${how} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
              -DWORK_DIR=${PROJECT_BINARY_DIR}/embedding-${how}
              -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/sounding_type5.txt
              -DGENERATOR=${CMAKE_GENERATOR} -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
              -P ${CMAKE_CURRENT_LIST_DIR}/run_embedding.cmake)
    set_tests_properties(embedding.${how} PROPERTIES LABELS packaging TIMEOUT 900)
  endforeach()
endif()
