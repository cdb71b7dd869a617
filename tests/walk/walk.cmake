# The one archive walk in its three hosts: the tool, the C++ layer and the
# Python bindings walk one tree with links, foreign files, odd names and
# patterns, and must give the same files in the same order.
add_executable(vivezeru5_list_walk ${CMAKE_CURRENT_LIST_DIR}/list_walk.cpp)
target_link_libraries(vivezeru5_list_walk PRIVATE vivezeru5::cxx)

set(python "${VIVEZERU5_PYTHON}")
if(NOT python)
  set(python /usr/bin/python3)
endif()
set(skip_reason "")
if(VIVEZERU5_SANITIZE OR VIVEZERU5_TSAN)
  set(skip_reason "sanitizer build")  # an instrumented library does not load into Python
endif()
if(EXISTS "${python}" AND TARGET vivezeru5_cli AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME walk.three_hosts
    COMMAND ${python} ${CMAKE_CURRENT_LIST_DIR}/compare_walks.py
            $<TARGET_FILE:vivezeru5_cli> $<TARGET_FILE:vivezeru5_list_walk> ${PROJECT_SOURCE_DIR}/examples
            "${skip_reason}")
  set_tests_properties(walk.three_hosts PROPERTIES
    LABELS cli SKIP_RETURN_CODE 77
    ENVIRONMENT "VIVEZERU5_LIBRARY=$<TARGET_FILE:vivezeru5>;PYTHONPATH=${PROJECT_SOURCE_DIR}/python;PYTHONDONTWRITEBYTECODE=1")
endif()
