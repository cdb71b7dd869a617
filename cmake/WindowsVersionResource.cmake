# A VERSIONINFO resource for each DLL and the tool's .exe: the project
# version, and a FileDescription naming what the image is for, its
# architecture and its C runtime ("vivezeru5 station data readers, 64-bit,
# Universal CRT"), so that the flavour can be told from the file's properties
# on Windows. An .exe also gets its manifest as a resource.
if(NOT WIN32)
  return()
endif()
enable_language(RC)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(VIVEZERU5_WINDOWS_BITS 64)
else()
  set(VIVEZERU5_WINDOWS_BITS 32)
endif()
if(VIVEZERU5_WINDOWS_CRT STREQUAL "msvcrt")
  set(VIVEZERU5_WINDOWS_CRT_NAME "msvcrt.dll")
else()
  set(VIVEZERU5_WINDOWS_CRT_NAME "Universal CRT")
endif()

# vivezeru5_add_version_resource(TARGET "what the image is" [MANIFEST file.manifest])
function(vivezeru5_add_version_resource target what)
  cmake_parse_arguments(PARSE_ARGV 2 resource "" "MANIFEST" "")
  set(VIVEZERU5_RC_DESCRIPTION "${what}, ${VIVEZERU5_WINDOWS_BITS}-bit, ${VIVEZERU5_WINDOWS_CRT_NAME}")
  set(VIVEZERU5_RC_FILE_TYPE VFT_DLL)
  set(VIVEZERU5_RC_MANIFEST "")
  if(resource_MANIFEST)
    set(VIVEZERU5_RC_FILE_TYPE VFT_APP)
    set(manifest ${PROJECT_BINARY_DIR}/resources/${target}.manifest)
    configure_file(${resource_MANIFEST} ${manifest} @ONLY)
    # 1 RT_MANIFEST: the manifest Windows reads when it starts the program.
    set(VIVEZERU5_RC_MANIFEST "1 24 \"${manifest}\"")
  endif()
  set(VIVEZERU5_RC_NAME "$<TARGET_FILE_BASE_NAME:${target}>")
  set(VIVEZERU5_RC_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
  set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/vivezeru5/vivezeru5.rc.in ${rc}.in @ONLY)
  file(GENERATE OUTPUT ${rc} INPUT ${rc}.in)
  target_sources(${target} PRIVATE ${rc})
endfunction()
