# The map: its parts on cases worked by hand, the projections against PROJ,
# and the command's SVG (structure, station positions against PROJ, byte
# stability, missing values, thinning); in the long tier the SVG rendered by
# a browser and its screenshot checked.
if(NOT TARGET vivezeru5_cli)
  return()
endif()

if(TARGET GTest::gtest_main)
  add_executable(vivezeru5_map_tests map/map_test.cpp)
  target_link_libraries(vivezeru5_map_tests PRIVATE vivezeru5_tool_parts GTest::gtest_main)
  gtest_discover_tests(vivezeru5_map_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS fast)
endif()

add_executable(vivezeru5_projection_points map/projection_points.cpp)
target_link_libraries(vivezeru5_projection_points PRIVATE vivezeru5_tool_parts)

if(EXISTS /usr/bin/python3 AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME map.projection_against_proj
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/map/check_projection.py
            $<TARGET_FILE:vivezeru5_projection_points>)
  add_test(NAME map.svg
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/map/check_map.py
            $<TARGET_FILE:vivezeru5_cli> ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/map_scratch)
  set_tests_properties(map.projection_against_proj map.svg PROPERTIES LABELS "cli;map" SKIP_RETURN_CODE 77)
  # Long: starts a browser.
  add_test(NAME map.rendered_in_chromium
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/map/check_rendered_map.py
            $<TARGET_FILE:vivezeru5_cli> ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/map_rendered)
  set_tests_properties(map.rendered_in_chromium PROPERTIES LABELS "map;long" SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
