# Blocks past 2^24 floats, as archive files of a few tens of megabytes give
# them: for each format a generated file is read by the library and
# by the straightforward implementation, which must agree bit for bit
# (element 0 included, which then names the block's end), and by
# `vivezeru5 batch --csv`, which must give one row per station and exit 0.
#
#   cmake -DGENERATE=path -DREAD_ONCE=path -DTOOL=path -DSCRATCH=dir -P check_large_blocks.cmake
# Bytes that give each format a block past 2^24 floats (decimals take more);
# the surface file holds more than a million stations, once refused.
foreach(format_and_bytes type5:75000000 type5-plain:100000000 rozedu:110000000 surface:95000000)
  string(REPLACE ":" ";" format_and_bytes ${format_and_bytes})
  list(GET format_and_bytes 0 format)
  list(GET format_and_bytes 1 bytes)
  set(file "${SCRATCH}/large_${format}.txt")
  execute_process(COMMAND ${GENERATE} --seed 7 --missing 0.02 ${format} ${bytes} ${file}
                  OUTPUT_VARIABLE generated RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT generated MATCHES " ([0-9]+) stations")
    message(FATAL_ERROR "${format}: the generator failed: ${generated}")
  endif()
  set(stations ${CMAKE_MATCH_1})
  execute_process(COMMAND ${READ_ONCE} --same ${format} straightforward-${format} ${file}
                  OUTPUT_VARIABLE compared ERROR_VARIABLE compared RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT compared MATCHES "agree on ([0-9]+) floats")
    string(REGEX MATCH "[^\n]*differ[^\n]*" difference "${compared}")
    message(FATAL_ERROR "${format}: the library and the straightforward implementation differ: ${difference}")
  endif()
  set(floats ${CMAKE_MATCH_1})
  if(floats LESS_EQUAL 16777216)
    message(FATAL_ERROR "${format}: a block of ${floats} floats does not pass 2^24")
  endif()
  execute_process(COMMAND ${TOOL} batch --csv ${file} OUTPUT_FILE ${SCRATCH}/large_${format}.csv
                  ERROR_VARIABLE summary RESULT_VARIABLE status)
  file(STRINGS ${SCRATCH}/large_${format}.csv rows)
  list(LENGTH rows row_count)
  math(EXPR row_count "${row_count} - 1")  # the header line
  if(NOT status EQUAL 0 OR NOT row_count EQUAL stations)
    message(FATAL_ERROR "${format}: batch --csv gave ${row_count} rows for ${stations} stations, exit ${status}: ${summary}")
  endif()
  file(REMOVE ${file} ${SCRATCH}/large_${format}.csv)
  message(STATUS "${format}: ${stations} stations, a block of ${floats} floats: the same bits, ${row_count} rows")
endforeach()
