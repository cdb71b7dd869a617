# GoogleTest compiled from /usr/src/googletest (Debian's libgtest-dev) with
# the cross compiler; it defines the targets GTest::gtest and
# GTest::gtest_main that find_package(GTest) would give.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its own warnings are not the project's.
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gtest_main PRIVATE -Wno-error)
