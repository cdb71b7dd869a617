# Writes the manual page: runs the built tool (through EMULATOR when given)
# with --man into OUTPUT.
#   cmake -DTOOL=path -DOUTPUT=vivezeru5.1 [-DEMULATOR=command] -P write_manual_page.cmake
execute_process(COMMAND ${EMULATOR} ${TOOL} --man
  OUTPUT_FILE ${OUTPUT}.part
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "${TOOL} --man failed: ${status}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
