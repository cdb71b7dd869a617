# Tests of what the packages are made of, registered by cmake/Packaging.cmake
# at the end of the top-level directory with `libraries` naming the libraries
# this build packages. The packages themselves are checked by
# .ci/steps/packages.sh (tests/packaging/check_package.cmake).

if(WIN32)
  # Each DLL's version resource: the project version, and the architecture
  # and C runtime in its description.
  set(descriptions
    "vivezeru5|64|ucrt|vivezeru5 station data readers, 64-bit, Universal CRT"
    "vivezeru5|32|ucrt|vivezeru5 station data readers, 32-bit, Universal CRT"
    "vivezeru5|64|msvcrt|vivezeru5 station data readers, 64-bit, msvcrt.dll"
    "vivezeru5|32|msvcrt|vivezeru5 station data readers, 32-bit, msvcrt.dll"
    "vivezeru5_reading|64|ucrt|vivezeru5 reading library, 64-bit, Universal CRT"
    "vivezeru5_reading|32|ucrt|vivezeru5 reading library, 32-bit, Universal CRT"
    "vivezeru5_reading|64|msvcrt|vivezeru5 reading library, 64-bit, msvcrt.dll"
    "vivezeru5_reading|32|msvcrt|vivezeru5 reading library, 32-bit, msvcrt.dll"
    "vivezeru5_cli|64|ucrt|vivezeru5 command-line tool, 64-bit, Universal CRT"
    "vivezeru5_cli|32|ucrt|vivezeru5 command-line tool, 32-bit, Universal CRT"
    "vivezeru5_cli|64|msvcrt|vivezeru5 command-line tool, 64-bit, msvcrt.dll"
    "vivezeru5_cli|32|msvcrt|vivezeru5 command-line tool, 32-bit, msvcrt.dll")
  # The tool's manifest: run as invoked, long paths, Windows 10 and 11 among
  # the systems it names.
  string(CONCAT tool_manifest "<requestedExecutionLevel level=|asInvoker|<longPathAware|>true</longPathAware>"
                       "|<supportedOS Id=|{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
  foreach(row IN LISTS descriptions)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 library)
    list(GET row 1 bits)
    list(GET row 2 crt)
    list(GET row 3 description)
    if(NOT bits EQUAL VIVEZERU5_WINDOWS_BITS OR NOT crt STREQUAL VIVEZERU5_WINDOWS_CRT)
      continue()
    endif()
    if(library STREQUAL "vivezeru5_cli")
      if(TARGET vivezeru5_cli)
        add_test(NAME windows.version_resource.vivezeru5_cli
          COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DIMAGE=$<TARGET_FILE:vivezeru5_cli>
                  -DVERSION=${PROJECT_VERSION} "-DDESCRIPTION=${description}" "-DMANIFEST=${tool_manifest}"
                  -P ${CMAKE_CURRENT_LIST_DIR}/check_version_resource.cmake)
        set_tests_properties(windows.version_resource.vivezeru5_cli PROPERTIES LABELS "windows;packaging")
      endif()
      continue()
    endif()
    if(NOT library IN_LIST libraries)
      continue()
    endif()
    add_test(NAME windows.version_resource.${library}
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DIMAGE=$<TARGET_FILE:${library}>
              -DVERSION=${PROJECT_VERSION} "-DDESCRIPTION=${description}"
              -P ${CMAKE_CURRENT_LIST_DIR}/check_version_resource.cmake)
    # Visual C++'s import library: the .def's names, as C callers name them.
    add_test(NAME windows.import_library.${library}
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM} -DIMAGE=$<TARGET_FILE:${library}>
              -DLIBRARY=$<TARGET_FILE_DIR:${library}>/$<TARGET_FILE_BASE_NAME:${library}>.lib
              -DDEF=$<TARGET_PROPERTY:${library},VIVEZERU5_DEF_FILE>
              -DBITS=${VIVEZERU5_WINDOWS_BITS}
              -P ${CMAKE_CURRENT_LIST_DIR}/check_import_library.cmake)
    set_tests_properties(windows.version_resource.${library} windows.import_library.${library}
      PROPERTIES LABELS "windows;packaging")
  endforeach()
endif()

# The Python package carries the project's version.
if(NOT WIN32 AND VIVEZERU5_PYTHON)
  add_test(NAME packaging.python_version
    COMMAND ${VIVEZERU5_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check_python_version.py
            ${PROJECT_SOURCE_DIR}/python ${PROJECT_VERSION})
  set_tests_properties(packaging.python_version PROPERTIES
    LABELS "packaging;python" ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
endif()

# The host recipes of docs/hosts.md, each a program in docs/hosts/ that reads
# the first station of examples/sounding_type5.txt and prints what
# host_recipes.stdout lists (checked by hand against the file: station 10001
# at 116.30 E 39.90 N, elevation 55, 90 level values = 15 levels, the first
# 1000 hPa 10 dam 28 22 180 4; K index (18 - -9) + 15 - (8 - 2) = 36 and
# total totals 18 + 15 - 2 * -9 = 51 from its 850, 700 and 500 hPa levels).
# Their Linux command lines in docs/hosts.md run as written, against the
# build installed into a scratch prefix.
# A cross build for Linux on another processor has no Python, Mono or Free
# Pascal of that processor to run them with.
if(CMAKE_CROSSCOMPILING AND NOT WIN32)
  foreach(recipe c python csharp delphi)
    vivezeru5_add_skipped_test(hosts.${recipe}
      "the host recipes are built and run on x86-64 Linux, not for ${CMAKE_SYSTEM_PROCESSOR}" "packaging;host")
  endforeach()
elseif(NOT WIN32)
  set(hosts_dir ${PROJECT_SOURCE_DIR}/docs/hosts)
  set(work ${PROJECT_BINARY_DIR}/host_recipes)
  find_program(VIVEZERU5_MCS mcs)
  find_program(VIVEZERU5_MONO mono)
  find_program(VIVEZERU5_FPC fpc)
  # recipe|its heading in docs/hosts.md|its program in docs/hosts/
  set(recipes "c|C and C++|c/read_soundings.c" "python|Python|python/read_soundings.py"
              "csharp|C#|csharp/ReadSoundings.cs" "delphi|Delphi|delphi/ReadSoundings.dpr")

  # The command lines find the library through pkg-config, installed here.
  add_test(NAME hosts.install
    COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${work}/prefix --config $<CONFIG>)
  set_tests_properties(hosts.install PROPERTIES FIXTURES_SETUP host_recipes_prefix LABELS "packaging;host")

  # An instrumented library cannot be loaded into an uninstrumented program.
  set(skip_c "")
  set(skip_python "")
  set(skip_csharp "")
  set(skip_delphi "")
  if(NOT EXISTS "${VIVEZERU5_PYTHON}")
    set(skip_python "no ${VIVEZERU5_PYTHON} (apt-get install python3)")
  endif()
  if(NOT VIVEZERU5_MCS OR NOT VIVEZERU5_MONO)
    set(skip_csharp "no C# compiler and runtime (apt-get install mono-mcs mono-runtime)")
  endif()
  if(NOT VIVEZERU5_FPC)
    set(skip_delphi "no Free Pascal compiler (apt-get install fp-compiler)")
  endif()
  # The C recipe is compiled as docs/hosts.md writes it, uninstrumented too.
  foreach(recipe c python csharp delphi)
    if(VIVEZERU5_SANITIZE OR VIVEZERU5_TSAN)
      set(skip_${recipe} "sanitizer build")
    endif()
  endforeach()

  foreach(row IN LISTS recipes)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 recipe)
    list(GET row 1 heading)
    list(GET row 2 program)
    if(skip_${recipe})
      message(STATUS "hosts.${recipe} reports itself skipped: ${skip_${recipe}}")
      add_test(NAME hosts.${recipe} COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${skip_${recipe}}")
    else()
      add_test(NAME hosts.${recipe}
        COMMAND ${CMAKE_COMMAND} -DDOCUMENT=${PROJECT_SOURCE_DIR}/docs/hosts.md "-DHEADING=${heading}"
                -DSOURCE=${hosts_dir}/${program} -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/sounding_type5.txt
                -DPKG_CONFIG_DIR=${work}/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig -DWORK_DIR=${work}/${recipe}
                -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/host_recipes.stdout
                -P ${CMAKE_CURRENT_LIST_DIR}/run_host_recipe.cmake)
      set_tests_properties(hosts.${recipe} PROPERTIES FIXTURES_REQUIRED host_recipes_prefix)
    endif()
    set_tests_properties(hosts.${recipe} PROPERTIES LABELS "packaging;host" SKIP_REGULAR_EXPRESSION "SKIPPED:")
  endforeach()
endif()
