# Exact-output tests of the command-line tool: each case runs the built tool in
# the source directory and compares its standard output, standard error and
# exit status with tests/cli/golden/NAME.stdout and NAME.stderr (a missing file
# means the stream stays empty), or with a regular expression.
#
# To refresh the golden files after an intended change of output:
#   VIVEZERU5_UPDATE_GOLDEN=1 ctest --test-dir BUILD -L cli
# and review the difference before committing it.
if(NOT TARGET vivezeru5_cli)
  return()
endif()


set(VIVEZERU5_CLI_DIR ${CMAKE_CURRENT_SOURCE_DIR}/cli)
set(VIVEZERU5_CLI_SCRATCH ${CMAKE_CURRENT_BINARY_DIR}/cli)
file(MAKE_DIRECTORY ${VIVEZERU5_CLI_SCRATCH})

# vivezeru5_cli_case(NAME STATUS ARGUMENTS... [STDOUT_REGEX re] [STDERR_REGEX re]
#                    [IN directory] [REQUIRES path] [TRUNCATED_COPY source|bytes|name]
#                    [OUTPUT_FILE path] [SAME_AS case])
# IN runs the tool there instead of the source directory; a case whose
# REQUIRES path is absent reports itself skipped; SAME_AS compares with the
# golden files of another case, for arguments that must mean the same.
function(vivezeru5_cli_case name status)
  cmake_parse_arguments(PARSE_ARGV 2 case ""
    "STDOUT_REGEX;STDERR_REGEX;IN;REQUIRES;TRUNCATED_COPY;OUTPUT_FILE;PIPE_IN;SAME_AS" "")
  list(JOIN case_UNPARSED_ARGUMENTS "|" arguments)
  set(extra "")
  foreach(option STDOUT_REGEX STDERR_REGEX REQUIRES TRUNCATED_COPY OUTPUT_FILE PIPE_IN)
    if(DEFINED case_${option})
      list(APPEND extra "-D${option}=${case_${option}}")
    endif()
  endforeach()
  set(golden ${name})
  if(DEFINED case_SAME_AS)
    set(golden ${case_SAME_AS})
  endif()
  set(directory ${PROJECT_SOURCE_DIR})
  if(DEFINED case_IN)
    set(directory ${case_IN})
  endif()
  add_test(NAME cli.${name}
    COMMAND ${CMAKE_COMMAND}
            -DTOOL=$<TARGET_FILE:vivezeru5_cli>
            -DWORKING_DIRECTORY=${directory}
            -DARGUMENTS=${arguments}
            -DEXPECTED_STATUS=${status}
            -DGOLDEN=${VIVEZERU5_CLI_DIR}/golden/${golden}
            -DSCRATCH=${VIVEZERU5_CLI_SCRATCH}
            ${extra}
            -P ${VIVEZERU5_CLI_DIR}/run_case.cmake)
  set_tests_properties(cli.${name} PROPERTIES LABELS cli SKIP_REGULAR_EXPRESSION "SKIPPED: ")
endfunction()

set(data tests/cli/data)

# The shipped examples, each format recognised from the file itself.
vivezeru5_cli_case(show_type5              0 show examples/sounding_type5.txt)
vivezeru5_cli_case(show_type5_quiet        0 show --quiet examples/sounding_type5.txt)
vivezeru5_cli_case(dump_type5              0 dump -q examples/sounding_type5.txt)
vivezeru5_cli_case(show_rozedu             0 show examples/sounding_rozedu.txt)
vivezeru5_cli_case(dump_rozedu             0 dump --quiet examples/sounding_rozedu.txt)
vivezeru5_cli_case(show_type5_decimal      0 show examples/sounding_type5_decimal.txt)
vivezeru5_cli_case(dump_type5_decimal      0 dump examples/sounding_type5_decimal.txt)
vivezeru5_cli_case(show_surface            0 show examples/surface_type1.txt)
vivezeru5_cli_case(dump_surface            0 dump examples/surface_type1.txt)
# The examples as a Windows editor saves them (UTF-8 with a byte-order mark,
# CR LF line ends), and through a pipe: the same output as the examples.
vivezeru5_cli_case(dump_type5_bom_crlf     0 dump -q ${data}/type5_bom_crlf.txt SAME_AS dump_type5)
vivezeru5_cli_case(dump_rozedu_bom_crlf    0 dump --quiet ${data}/rozedu_bom_crlf.txt SAME_AS dump_rozedu)
vivezeru5_cli_case(dump_type5_decimal_bom_crlf 0 dump ${data}/type5_decimal_bom_crlf.txt
  SAME_AS dump_type5_decimal)
vivezeru5_cli_case(dump_surface_bom_crlf   0 dump ${data}/surface_bom_crlf.txt SAME_AS dump_surface)
vivezeru5_cli_case(dump_type5_piped        0 dump -q - PIPE_IN examples/sounding_type5.txt SAME_AS dump_type5)
vivezeru5_cli_case(dump_rozedu_piped_bom_crlf 0 dump --quiet - PIPE_IN ${data}/rozedu_bom_crlf.txt
  SAME_AS dump_rozedu)
vivezeru5_cli_case(dump_type5_piped_gz     0 dump -q - PIPE_IN ${data}/archive_tree/soundings/sounding_type5.txt.gz
  SAME_AS dump_type5)
vivezeru5_cli_case(show_type5_piped        0 show - PIPE_IN examples/sounding_type5.txt)
# A stream is read once: the unread text and the declared count come from what streamed past.
vivezeru5_cli_case(show_type5_piped_corrupted_id 3 show --csv - PIPE_IN ${data}/type5_corrupted_id.txt)
vivezeru5_cli_case(show_type5_piped_count_beyond_the_file 3 show --csv --format type5 -
  PIPE_IN ${data}/type5_declares_more_than_the_file_holds.txt)

# The reader named explicitly, overriding recognition.
vivezeru5_cli_case(show_type5_as_plain     0 show --format=type5-plain examples/sounding_type5.txt)
vivezeru5_cli_case(dump_type5_as_plain     0 dump -f type5-plain examples/sounding_type5.txt)
vivezeru5_cli_case(show_empty_as_rozedu    0 show --format rozedu ${data}/empty.txt)

# Files that end early or carry unusual stations.
vivezeru5_cli_case(show_type5_broken_station  3 show -q ${data}/type5_broken_station.txt)
vivezeru5_cli_case(dump_type5_broken_station  3 dump -q ${data}/type5_broken_station.txt)
vivezeru5_cli_case(show_rozedu_no_levels      0 show -q ${data}/rozedu_no_levels.txt)
vivezeru5_cli_case(show_surface_short         3 show ${data}/surface_short.txt)
vivezeru5_cli_case(dump_surface_short         3 dump ${data}/surface_short.txt)
vivezeru5_cli_case(dump_surface_count_beyond_the_file 3 dump ${data}/surface_declares_more_than_the_file_holds.txt)
vivezeru5_cli_case(show_type5_count_beyond_the_file 3 show --csv ${data}/type5_declares_more_than_the_file_holds.txt)
vivezeru5_cli_case(rejected_surface_negative_count 1 show ${data}/surface_negative_count.txt)
vivezeru5_cli_case(show_type5_missing_values  0 show --format type5-plain ${data}/type5_missing_values.txt)

# Quality flags: a station without 500 hPa, a high station whose surface lies
# above 850 hPa, a missing 850 hPa dew point, a one-level station and one
# without levels; the examples hold a CAPE without EL and soundings without LFC.
# type5_lfc_below_lcl.txt: an LFC (900 hPa) below its LCL (895.44 hPa).
vivezeru5_cli_case(show_type5_flags        0 show ${data}/type5_flags.txt)
vivezeru5_cli_case(csv_type5_flags         0 show --csv ${data}/type5_flags.txt)
vivezeru5_cli_case(json_type5_flags        0 show --json ${data}/type5_flags.txt)
vivezeru5_cli_case(show_type5_lfc_below_lcl 0 show ${data}/type5_lfc_below_lcl.txt)
vivezeru5_cli_case(json_type5_lfc_below_lcl 0 show --json ${data}/type5_lfc_below_lcl.txt)
vivezeru5_cli_case(csv_type5               0 show --csv examples/sounding_type5.txt)
vivezeru5_cli_case(json_rozedu             0 show --json examples/sounding_rozedu.txt)
vivezeru5_cli_case(csv_rozedu              0 show --csv -q examples/sounding_rozedu.txt)
vivezeru5_cli_case(csv_type5_decimal       0 show --csv examples/sounding_type5_decimal.txt)
vivezeru5_cli_case(json_type5_decimal      0 show --json examples/sounding_type5_decimal.txt)
vivezeru5_cli_case(csv_surface             0 show --csv examples/surface_type1.txt)
vivezeru5_cli_case(json_surface            0 show --json examples/surface_type1.txt)
vivezeru5_cli_case(json_type5_missing_values 0 show --json -f type5-plain ${data}/type5_missing_values.txt)
# JSON Lines: each station of show --json (levels included) on a line.
vivezeru5_cli_case(jsonl_type5_flags       0 show --jsonl ${data}/type5_flags.txt)
# The progress lines only with --verbose, and then on standard error.
vivezeru5_cli_case(csv_type5_verbose       0 show --csv --verbose examples/sounding_type5.txt)

# Files read with problems: status 3, one line per problem on standard error.
vivezeru5_cli_case(show_type5_truncated    3 show ${data}/type5_truncated.txt)
vivezeru5_cli_case(csv_type5_corrupted_id  3 show --csv ${data}/type5_corrupted_id.txt)
# What the library reads is what the tool reports: a station count beyond 32
# bits is cut to its low 32 bits (1 station, read whole), and "1e+" in a
# decimal file converts as 1.
vivezeru5_cli_case(csv_type5_station_count_beyond_32_bits 0 show --csv ${data}/type5_station_count_beyond_32_bits.txt)
vivezeru5_cli_case(show_type5_exponent_without_digits 0 show ${data}/type5_exponent_without_digits.txt)
vivezeru5_cli_case(csv_type5_stray_word    3 show --csv ${data}/type5_stray_word.txt)
vivezeru5_cli_case(csv_type5_late_decimal  3 show --csv ${data}/type5_late_decimal.txt)
vivezeru5_cli_case(csv_rozedu_truncated    3 show --csv ${data}/rozedu_truncated.txt)
vivezeru5_cli_case(json_type5_value_count  3 show --json ${data}/type5_value_count.txt)
vivezeru5_cli_case(dump_type5_truncated    3 dump ${data}/type5_truncated.txt)

# Many files: directories walked in name order, rows in input order on any
# number of threads, bad files reported and skipped, a summary line.
vivezeru5_cli_case(batch_examples          0 batch -j 3 examples)
vivezeru5_cli_case(batch_examples_json     0 batch --json -j 2 examples/sounding_rozedu.txt examples/surface_type1.txt)
vivezeru5_cli_case(batch_examples_jsonl    0 batch --jsonl -j 2 examples/sounding_rozedu.txt examples/surface_type1.txt)
# The levels table: the file's values as they are, -9999 included; a surface
# report gives no level row.
vivezeru5_cli_case(batch_levels_csv        0 batch -q --levels ${data}/type5_missing_values.txt examples/surface_type1.txt)
vivezeru5_cli_case(batch_problems          3 batch --jobs=2 ${data}/type5_corrupted_id.txt ${data}/type5_flags.txt
                                             ${data}/rozedu_truncated.txt)
vivezeru5_cli_case(batch_failures          1 batch -j 4 ${data}/type5_truncated.txt ${data}/no_such_file.txt
                                             ${data}/unrecognised.txt examples/sounding_type5.txt ${data}/type5_bad_tag.txt)
vivezeru5_cli_case(batch_output_file       0 batch --json -o ${VIVEZERU5_CLI_SCRATCH}/batch_output_file.json
                                             examples/sounding_type5.txt
  OUTPUT_FILE ${VIVEZERU5_CLI_SCRATCH}/batch_output_file.json)
vivezeru5_cli_case(batch_empty_directory   0 batch ${data}/empty_directory)
# A directory of an archive: files that hold no station data (a README, an
# empty file, a binary file) are skipped and counted, a .gz file is read as
# the file it holds; --include and --exclude choose among the walked files.
# A file named on the command line still fails.
set(tree ${data}/archive_tree)
vivezeru5_cli_case(batch_archive_tree      0 batch -j 2 ${tree})
vivezeru5_cli_case(batch_archive_include   0 batch --include *.gz ${tree})
vivezeru5_cli_case(batch_archive_exclude   0 batch --exclude soundings/* ${tree})
vivezeru5_cli_case(batch_named_foreign     1 batch ${tree}/README.md)
vivezeru5_cli_case(show_gz                 0 show --csv ${tree}/soundings/sounding_type5.txt.gz)
# Files of station data the readers cannot take as they are: UTF-16 (with a
# byte-order mark, and big-endian without one) and compressed with bzip2, xz
# and zstd, beside a text of no format. batch -v names each with the reason,
# --skipped lists them as CSV; named directly, the reason is the failure.
set(foreign ${data}/foreign_tree)
vivezeru5_cli_case(batch_foreign_verbose   0 batch -v ${foreign})
vivezeru5_cli_case(batch_foreign_skipped   0 batch -q --skipped=${VIVEZERU5_CLI_SCRATCH}/skipped.csv ${foreign}
  OUTPUT_FILE ${VIVEZERU5_CLI_SCRATCH}/skipped.csv)
vivezeru5_cli_case(show_utf16              1 show ${foreign}/type5_utf16le_bom.txt
  STDERR_REGEX "^vivezeru5: ${foreign}/type5_utf16le_bom.txt: UTF-16 text: save it as UTF-8\n$")
vivezeru5_cli_case(show_utf16_unmarked     1 show --csv ${foreign}/surface_utf16be.txt
  STDERR_REGEX "^vivezeru5: ${foreign}/surface_utf16be.txt: UTF-16 text: save it as UTF-8\n$")
vivezeru5_cli_case(dump_xz                 1 dump ${foreign}/rozedu.txt.xz
  STDERR_REGEX "^vivezeru5: ${foreign}/rozedu.txt.xz: compressed with an unsupported method \\(xz\\): decompress it first\n$")
# One station of a file: by id, by its place in the file.
vivezeru5_cli_case(show_station            0 show --csv --station 10002 examples/sounding_type5.txt)
vivezeru5_cli_case(show_sounding           0 show --json --sounding 1 examples/sounding_rozedu.txt)
vivezeru5_cli_case(show_no_such_station    1 show --station 99 examples/sounding_type5.txt)
# What a choice that names nothing is told, by hand from the files: the ids
# the file holds (those of examples/surface_type1.txt are 40101 to 40104), or
# the places of the id when the place is wrong (10003 is the third station of
# examples/sounding_type5.txt), or the places when only a place is given.
vivezeru5_cli_case(show_no_such_surface_station 1 show -s 1 examples/surface_type1.txt
  STDERR_REGEX "^vivezeru5: examples/surface_type1.txt: no station 1 in the file, whose stations are 40101, 40102, 40103 and 40104\n$")
vivezeru5_cli_case(show_station_not_at_sounding 1 show --station 10003 --sounding 1 examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: examples/sounding_type5.txt: no station 10003 at sounding 1 in the file, which holds it as sounding 2\n$")
vivezeru5_cli_case(show_no_such_sounding   1 show --sounding 3 examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: examples/sounding_type5.txt: no sounding 3 in the file, whose soundings are 0 to 2\n$")
# batch --station: the rows of one id from every file (only
# examples/sounding_type5.txt holds 10003); --na spells the NaN of its
# Showalter index (no 850 hPa level), a CSV field quoted when it must be.
vivezeru5_cli_case(batch_station           0 batch -s 10003 --na NA examples)
# Ids past 2^24, which the block's float rounds (123456789 is 123456792
# there): written, chosen and listed as the file writes them.
vivezeru5_cli_case(batch_large_ids         0 batch -q --jsonl --station 123456789 tests/cli/large_ids/type5_large_ids.txt
  STDOUT_REGEX "^{[^\n]*\"station_id\": 123456789, \"sounding\": 0,[^\n]*}\n$")
vivezeru5_cli_case(show_large_ids_listed   1 show --station 99 tests/cli/large_ids/type5_large_ids.txt
  STDERR_REGEX "whose stations are 123456789, 10002 and 2147483647\n$")
# The same for surface reports, whose ids are read as real numbers: a whole
# number however written (123456789.0, 1.23456789e8) is the id; 12.5 stays as
# written; 9876543210 is past 32 bits.
vivezeru5_cli_case(batch_surface_large_ids 0 batch -q --jsonl --station 123456789 tests/cli/large_ids/surface_large_ids.txt
  STDOUT_REGEX "^{[^\n]*\"station_id\": 123456789, \"sounding\": 0,[^\n]*}\n{[^\n]*\"station_id\": 123456789, \"sounding\": 1,[^\n]*}\n{[^\n]*\"station_id\": 123456789, \"sounding\": 4,[^\n]*}\n$")
vivezeru5_cli_case(batch_surface_id_past_32_bits 0 batch -q --station 9876543210 tests/cli/large_ids/surface_large_ids.txt
  STDOUT_REGEX "\n[^\n]*,surface,[^,]*,9876543210,3,87.62,[^\n]*\n$")
vivezeru5_cli_case(show_surface_large_ids_listed 1 show --station 99 tests/cli/large_ids/surface_large_ids.txt
  STDERR_REGEX "whose stations are 123456789, 12.5 and 9876543210\n$")
# An id no file holds: the header alone, and one line that says so.
vivezeru5_cli_case(batch_station_none      0 batch -q --station 99999999 examples)
# --raw: the method's number beside every derived value, in CSV and JSON alike
# (python/tests/test_honest_values.py reads the JSON against honest=False).
vivezeru5_cli_case(json_type5_flags_raw    0 show --json --raw ${data}/type5_flags.txt)
vivezeru5_cli_case(csv_type5_flags_raw     0 show --csv --raw ${data}/type5_flags.txt)
# Every empty cell of a mixed table: time and elevation of rozedu, level_count of a surface report.
vivezeru5_cli_case(batch_na_every_cell     0 batch -q --na NA examples/sounding_rozedu.txt examples/surface_type1.txt)
# The failures and problems as a list beside the table.
vivezeru5_cli_case(batch_problems_list     3 batch -q --problems ${VIVEZERU5_CLI_SCRATCH}/problems_list.csv
  ${data}/type5_truncated.txt examples/sounding_type5.txt OUTPUT_FILE ${VIVEZERU5_CLI_SCRATCH}/problems_list.csv)
vivezeru5_cli_case(show_na_quoted          0 show --csv --na=N,A -s10003 examples/sounding_type5.txt)

# Options as getopt reads them: a value attached, after "=", or apart; flags
# bundled; "--" before the files. Each prints what its twin above prints.
vivezeru5_cli_case(batch_jobs_attached     0 batch -j3 examples SAME_AS batch_examples)
vivezeru5_cli_case(batch_jobs_long_apart   0 batch --jobs 3 examples SAME_AS batch_examples)
# -q: the rows of batch_examples, no summary line.
vivezeru5_cli_case(batch_flags_bundled     0 batch -qj3 examples)
vivezeru5_cli_case(dump_format_attached    0 dump -ftype5-plain examples/sounding_type5.txt SAME_AS dump_type5_as_plain)
# A station chosen from a file read whole: JSON Lines writes its line as the
# station-by-station reading does (levels included; not named *json*: the
# Python tests take those goldens for whole files); a batch JSON table
# without a row is an empty array.
vivezeru5_cli_case(show_station_lines      0 show --jsonl --station 10002 examples/sounding_type5.txt)
vivezeru5_cli_case(batch_json_no_row       0 batch -q --json --station 99 examples)
vivezeru5_cli_case(show_station_attached   0 show --csv -s10002 examples/sounding_type5.txt SAME_AS show_station)
vivezeru5_cli_case(show_station_equals     0 show --csv --station=10002 examples/sounding_type5.txt SAME_AS show_station)
vivezeru5_cli_case(show_sounding_equals    0 show --json --sounding=1 examples/sounding_rozedu.txt SAME_AS show_sounding)
vivezeru5_cli_case(batch_include_equals    0 batch --include=*.gz ${tree} SAME_AS batch_archive_include)
vivezeru5_cli_case(batch_output_attached   0 batch --json -o${VIVEZERU5_CLI_SCRATCH}/batch_output_attached.json
                                             examples/sounding_type5.txt
  OUTPUT_FILE ${VIVEZERU5_CLI_SCRATCH}/batch_output_attached.json SAME_AS batch_output_file)
vivezeru5_cli_case(dump_after_double_dash  0 dump -q -- examples/sounding_type5.txt SAME_AS dump_type5)

# Directories reached through a link: skipped and counted, or walked with
# --follow-links, where a link back up the tree is reported and not walked,
# and so is the link `linked` to plain/, whose file is read once, by its own
# path: the rows are those of batch_links_skipped. A file name in Latin-1 is written with U+FFFD for its byte E9. The tree is
# made at test time (make_linked_tree.cmake).
add_test(NAME cli.make_linked_tree
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DTREE=${VIVEZERU5_CLI_SCRATCH}/linked_tree
          -P ${VIVEZERU5_CLI_DIR}/make_linked_tree.cmake)
vivezeru5_cli_case(batch_links_skipped     0 batch --json linked_tree IN ${VIVEZERU5_CLI_SCRATCH})
vivezeru5_cli_case(batch_links_followed    0 batch --follow-links linked_tree IN ${VIVEZERU5_CLI_SCRATCH})
set_tests_properties(cli.make_linked_tree PROPERTIES LABELS cli FIXTURES_SETUP cli_linked_tree)
set_tests_properties(cli.batch_links_skipped cli.batch_links_followed PROPERTIES FIXTURES_REQUIRED cli_linked_tree)
# Several reading threads: also run in the thread-sanitizer build.
set_tests_properties(cli.batch_examples cli.batch_problems cli.batch_failures PROPERTIES LABELS "cli;threads")

# NaN, spelled in the file or computed (no 850 hPa level: Showalter index),
# is stored as the one positive quiet NaN: dump prints "nan", never "-nan".
vivezeru5_cli_case(dump_type5_without_850     0 dump -q ${data}/type5_without_850.txt)
vivezeru5_cli_case(dump_type5_nan_values      0 dump -f type5-plain ${data}/type5_nan_values.txt)
vivezeru5_cli_case(dump_rozedu_nan_values     0 dump -q ${data}/rozedu_nan_values.txt)
vivezeru5_cli_case(dump_surface_nan_values    0 dump ${data}/surface_nan_values.txt)

# Files that cannot be read: status 1 and a message naming the file.
vivezeru5_cli_case(missing_file            1 show ${data}/no_such_file.txt)
vivezeru5_cli_case(missing_file_explicit   1 dump --format type5 ${data}/no_such_file.txt)
vivezeru5_cli_case(missing_file_surface    1 show --format surface ${data}/no_such_file.txt)
vivezeru5_cli_case(rejected_tag            1 show ${data}/type5_bad_tag.txt)
vivezeru5_cli_case(rejected_surface        1 show ${data}/surface_no_station.txt)
vivezeru5_cli_case(unrecognised            1 show ${data}/unrecognised.txt)
vivezeru5_cli_case(unrecognised_empty      1 dump ${data}/empty.txt)
vivezeru5_cli_case(show_directory          1 show examples)

# Input whose first word never ends: the reading stops there.
if(EXISTS /dev/zero)
  vivezeru5_cli_case(endless_type5         1 show -f type5 /dev/zero)
  vivezeru5_cli_case(endless_type5_plain   1 show --format type5-plain /dev/zero)
  vivezeru5_cli_case(endless_surface       1 dump -f surface /dev/zero)
  vivezeru5_cli_case(endless_rozedu        1 show -f rozedu /dev/zero)
  vivezeru5_cli_case(endless_unrecognised  1 show /dev/zero)
endif()

# Usage: status 2, nothing on standard output.
# Before a command every usage line follows the message; after one, that
# command's own.
set(usage "\nusage: vivezeru5 show .*\n       vivezeru5 --help \\| --version\n$")
set(show_usage "\nusage: vivezeru5 show [^\n]*\n +\\[--raw\\] \\[--parameters\\] \\[--station ID\\] \\[--sounding N\\]\n +\\[--verbose\\|--quiet\\] FILE\n$")
set(dump_usage "\nusage: vivezeru5 dump \\[--format FORMAT\\] \\[--verbose\\|--quiet\\] FILE\n$")
set(batch_usage "\nusage: vivezeru5 batch .* FILE\\|DIR\\.\\.\\.\n$")
vivezeru5_cli_case(usage_no_command        2
  STDERR_REGEX "^vivezeru5: no command given${usage}")
vivezeru5_cli_case(usage_unknown_command   2 list examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: unknown command 'list'${usage}")
vivezeru5_cli_case(usage_no_file           2 show -q
  STDERR_REGEX "^vivezeru5: no file given${show_usage}")
vivezeru5_cli_case(usage_two_files         2 show examples/sounding_type5.txt examples/surface_type1.txt
  STDERR_REGEX "^vivezeru5: one file at a time \\(batch reads many\\)${show_usage}")
vivezeru5_cli_case(usage_unknown_option    2 show --loud examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: unknown option '--loud'${show_usage}")
vivezeru5_cli_case(usage_unknown_format    2 show --format=type2 examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: unknown format 'type2' \\(formats: type5, type5-plain, rozedu, surface\\)${show_usage}")
vivezeru5_cli_case(usage_format_without_name 2 dump examples/sounding_type5.txt --format
  STDERR_REGEX "^vivezeru5: --format needs a format: type5, type5-plain, rozedu, surface${dump_usage}")

vivezeru5_cli_case(usage_batch_no_file     2 batch -j 2
  STDERR_REGEX "^vivezeru5: no file or directory given${batch_usage}")
vivezeru5_cli_case(usage_batch_jobs        2 batch -j 0 examples
  STDERR_REGEX "^vivezeru5: -j needs a number of files at a time, 1 to 1024${batch_usage}")
vivezeru5_cli_case(usage_levels_raw        2 batch --levels --raw examples
  STDERR_REGEX "^vivezeru5: --levels writes a level's values, not a station's: --raw and --parameters add station columns${batch_usage}")
vivezeru5_cli_case(usage_levels_parameters 2 batch --parameters --levels examples
  STDERR_REGEX "^vivezeru5: --levels writes a level's values, not a station's: --raw and --parameters add station columns${batch_usage}")
vivezeru5_cli_case(usage_show_levels       2 show --levels examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: unknown option '--levels'${show_usage}")
vivezeru5_cli_case(usage_csv_and_json      2 show --csv --json examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: --csv, --json and --jsonl exclude each other${show_usage}")
# Each writer's option chooses it, once or again; two writers are refused
# whichever they are and whichever command, and --raw needs one of them.
vivezeru5_cli_case(usage_jsonl_and_csv     2 batch --jsonl --csv examples
  STDERR_REGEX "^vivezeru5: --csv, --json and --jsonl exclude each other${batch_usage}")
vivezeru5_cli_case(usage_json_and_jsonl    2 show --json examples/sounding_type5.txt --jsonl
  STDERR_REGEX "^vivezeru5: --csv, --json and --jsonl exclude each other${show_usage}")
vivezeru5_cli_case(csv_type5_asked_twice   0 show --csv --csv examples/sounding_type5.txt SAME_AS csv_type5)
vivezeru5_cli_case(usage_raw_without_table 2 show --raw examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: --raw adds columns to a table: give it with --csv, --json or --jsonl${show_usage}")
vivezeru5_cli_case(usage_dump_csv          2 dump --csv examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: unknown option '--csv'${dump_usage}")
vivezeru5_cli_case(usage_flag_with_value   2 show --csv=yes examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: --csv takes no value${show_usage}")
vivezeru5_cli_case(usage_unknown_bundled   2 show -qx examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: unknown option '-x'${show_usage}")
vivezeru5_cli_case(usage_jobs_without_value 2 batch examples -j
  STDERR_REGEX "^vivezeru5: -j needs a number of files at a time, 1 to 1024${batch_usage}")
vivezeru5_cli_case(usage_jobs_equals_zero  2 batch --jobs=0 examples
  STDERR_REGEX "^vivezeru5: --jobs needs a number of files at a time, 1 to 1024${batch_usage}")
vivezeru5_cli_case(usage_na_without_csv    2 show --na NA examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: --na spells a CSV cell: give it with --csv${show_usage}")
vivezeru5_cli_case(usage_na_with_json      2 batch --json --na=NA examples
  STDERR_REGEX "^vivezeru5: --na spells a CSV cell: give it with --csv${batch_usage}")
vivezeru5_cli_case(usage_batch_sounding    2 batch --sounding 1 examples
  STDERR_REGEX "^vivezeru5: unknown option '--sounding'${batch_usage}")

vivezeru5_cli_case(help                    0 --help
  STDOUT_REGEX "^usage: vivezeru5 show .*--format FORMAT.*--quiet.*exit status: 0 read whole, 3 read with problems, 1 the file cannot be read\nor the output not written, 2 usage error\n$")
vivezeru5_cli_case(help_after_command      0 show --help
  STDOUT_REGEX "^usage: vivezeru5 show ")
vivezeru5_cli_case(version                 0 --version
  STDOUT_REGEX "^vivezeru5 ${PROJECT_VERSION}\n$")
# The help of the tool and of each command, written from the command table:
# exact, so that a change of wording or layout is seen and reviewed.
vivezeru5_cli_case(help_tool               0 --help)
vivezeru5_cli_case(help_word               0 help SAME_AS help_tool)
vivezeru5_cli_case(help_short              0 -h SAME_AS help_tool)
vivezeru5_cli_case(help_windows            0 /? SAME_AS help_tool)
foreach(command show dump batch skewt)
  vivezeru5_cli_case(help_${command}         0 ${command} --help)
endforeach()
vivezeru5_cli_case(help_show_short         0 show -h examples/sounding_type5.txt SAME_AS help_show)
vivezeru5_cli_case(help_skewt_short        0 skewt -h SAME_AS help_skewt)
vivezeru5_cli_case(manual_page_source      0 --man
  STDOUT_REGEX "^\\.TH VIVEZERU5 1 \"\" \"vivezeru5 ${PROJECT_VERSION}\" \"User Commands\"\n")
vivezeru5_cli_case(usage_tool_unknown_option 2 --loud
  STDERR_REGEX "^vivezeru5: unknown option '--loud'${usage}")
vivezeru5_cli_case(usage_version_and_more  2 --version show
  STDERR_REGEX "^vivezeru5: give --help, --version or a command first${usage}")
vivezeru5_cli_case(usage_help_and_version  2 --help --version
  STDERR_REGEX "^vivezeru5: give --help, --version or a command first${usage}")
vivezeru5_cli_case(usage_version_after_command 2 skewt --version examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: unknown option '--version'\nusage: vivezeru5 skewt [^\n]*\n +\\[--parcel PARCEL\\] \\[--output OUT\\] FILE\n$")
vivezeru5_cli_case(usage_option_before_command 2 -q show examples/sounding_type5.txt
  STDERR_REGEX "^vivezeru5: unknown option '-q'${usage}")

# The manual page the build writes from the command table, as man renders it.
if(TARGET vivezeru5_manual_page)
  add_test(NAME cli.manual_page
    COMMAND ${CMAKE_COMMAND} -DPAGE=${VIVEZERU5_MANUAL_PAGE} -DTOOL=$<TARGET_FILE:vivezeru5_cli>
            -DVERSION=${PROJECT_VERSION} -P ${VIVEZERU5_CLI_DIR}/check_manual_page.cmake)
  set_tests_properties(cli.manual_page PROPERTIES LABELS cli SKIP_REGULAR_EXPRESSION "SKIPPED: ")
endif()

# The tool goes through the C++ interface and keeps its layout (no C call,
# no list of formats of its own, platform code in few files).
add_test(NAME cli.tool_layout
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${VIVEZERU5_CLI_DIR}/check_tool_layout.cmake)
set_tests_properties(cli.tool_layout PROPERTIES LABELS cli)

# The usage lines of the README are the tool's.
add_test(NAME cli.documented_usage
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:vivezeru5_cli> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -P ${VIVEZERU5_CLI_DIR}/check_documented_usage.cmake)
set_tests_properties(cli.documented_usage PROPERTIES LABELS cli)

# The real soundings kept beside the repository (shared/data/real): station
# rows only, never their levels. Skipped, saying so, when they are absent.
set(real ${VIVEZERU5_REAL_DATA})
foreach(set type5_int type5_dec rozedu filled)
  vivezeru5_cli_case(real_batch_${set}     0 batch -j 2 ${set} IN ${real} REQUIRES ${real}/${set})
endforeach()
vivezeru5_cli_case(real_batch_combined     0 batch type5_int.txt type5_dec.txt rozedu.txt
  IN ${real} REQUIRES ${real}/type5_int.txt)
vivezeru5_cli_case(real_batch_peer         0 batch peer/type5_int.txt peer/type5_dec.txt peer/rozedu.txt
  IN ${real} REQUIRES ${real}/peer)
vivezeru5_cli_case(real_batch_json         0 batch --json -j 2 type5_int
  IN ${real} REQUIRES ${real}/type5_int)
# The forecasters' parameters: a column and a flag column each, after every
# other column, in CSV; a section under the derived values in show. Their
# values are checked by the unit tests, not here.
vivezeru5_cli_case(real_batch_parameters   0 batch --csv --parameters -j 2 type5_int
  IN ${real} REQUIRES ${real}/type5_int
  STDOUT_REGEX "^file,[^\n]*,bulk_richardson_number_flag,[^\n]*,sb_cape_jkg,sb_cape_jkg_flag,sb_cin_jkg,[^\n]*,srh_0_1km_m2s2,srh_0_1km_m2s2_flag,[^\n]*,scp,scp_flag,problems\n.*/OAX_2014061619.txt,type5,2014-06-16T19:00,72558,"
  STDERR_REGEX "^vivezeru5: 18 files, 18 stations, 0 files with problems, 0 failures, 0 skipped\n$")
vivezeru5_cli_case(show_parameters         0 show --parameters --station 10001 examples/sounding_type5.txt
  STDOUT_REGEX "\n  forecasters' parameters [^\n]*\n  SB CAPE +[0-9]+\\.[0-9]  J/kg\n.*\n  0-1 km SRH +-?[0-9]+\\.[0-9]  m2/s2\n.*\n  SCP +-?[0-9]+\\.[0-9]\n")
# Four soundings of station 72357 in one file: the id alone is ambiguous, the
# place in the file chooses; a year written as 99 is shown as 1999.
vivezeru5_cli_case(real_show_ambiguous     1 show --station 72357 type5_int.txt
  IN ${real} REQUIRES ${real}/type5_int.txt)
# The ids of a file of 14 stations, four of them one id: each once, in file
# order, the first twelve named (read by hand from the station column).
vivezeru5_cli_case(real_show_no_such_station 1 show --station 1 type5_int.txt
  IN ${real} REQUIRES ${real}/type5_int.txt
  STDERR_REGEX "^vivezeru5: type5_int.txt: no station 1 in the file, whose stations are 72357, 72327, 72681, 82244, 70026, 72558, 72376, 72469, 72572, 72235, 72233, 72202 and 2 more\n$")
# batch --station keeps every sounding of the id.
vivezeru5_cli_case(real_batch_station      0 batch --station=72357 type5_int.txt
  IN ${real} REQUIRES ${real}/type5_int.txt)
vivezeru5_cli_case(real_show_sounding      0 show --csv --station 72357 --sounding 6 type5_int.txt
  IN ${real} REQUIRES ${real}/type5_int.txt)
vivezeru5_cli_case(real_skewt_ambiguous    1 skewt type5_int.txt --station 72357
  IN ${real} REQUIRES ${real}/type5_int.txt)
vivezeru5_cli_case(real_two_digit_year     0 show --csv type5_int/OUN_1999050400.txt
  IN ${real} REQUIRES ${real}/type5_int/OUN_1999050400.txt)
# A file reached twice (named, and in a folder named) is read once and named
# as skipped, its rows not repeated.
vivezeru5_cli_case(batch_named_twice       0 batch -q examples/sounding_type5.txt examples
  STDOUT_REGEX "^file,[^\n]*\nexamples/sounding_type5.txt,[^\n]*\nexamples/sounding_type5.txt,[^\n]*\nexamples/sounding_type5.txt,[^\n]*\nexamples/sounding_rozedu.txt,[^\n]*\nexamples/sounding_rozedu.txt,[^\n]*\nexamples/sounding_type5_decimal.txt,[^\n]*\n"
  STDERR_REGEX "^vivezeru5: examples/sounding_type5.txt: the same file as examples/sounding_type5.txt, read there\n$")
# A .gz whose second member breaks off after its header: read as the text cut
# there (its first station, line 18), in show as in batch, the break a problem.
vivezeru5_cli_case(show_gz_cut             3 show --csv tests/cli/gzip_cut/type5_cut_after_first_station.txt.gz
  STDOUT_REGEX "^file,[^\n]*\n[^\n]*,type5,[^,]*,10001,0,[^\n]*\n$"
  STDERR_REGEX "declares 3 stations, 1 read\nvivezeru5: tests/cli/gzip_cut/type5_cut_after_first_station.txt.gz: cannot decompress: unexpected end of file\n$")
vivezeru5_cli_case(batch_gz_cut            3 batch -q tests/cli/gzip_cut/type5_cut_after_first_station.txt.gz
  STDOUT_REGEX "^file,[^\n]*\n[^\n]*,type5,[^,]*,10001,0,[^\n]*\n$"
  STDERR_REGEX "declares 3 stations, 1 read\nvivezeru5: tests/cli/gzip_cut/type5_cut_after_first_station.txt.gz: cannot decompress: unexpected end of file\n$")
# A copy of a real sounding cut off after 300 bytes: "levels 67", most of them
# never read, is reported.
vivezeru5_cli_case(real_truncated          3 batch OAX_2014061619_cut.txt
  IN ${VIVEZERU5_CLI_SCRATCH} REQUIRES ${real}/type5_int/OAX_2014061619.txt
  TRUNCATED_COPY ${real}/type5_int/OAX_2014061619.txt|300|OAX_2014061619_cut.txt)

# CSV and JSON read back with Python's csv and json modules, flags included,
# and the flags expected on known soundings.
if(EXISTS /usr/bin/python3)
  add_test(NAME cli.parse_back
    COMMAND /usr/bin/python3 ${VIVEZERU5_CLI_DIR}/parse_back.py $<TARGET_FILE:vivezeru5_cli>
            ${PROJECT_SOURCE_DIR} ${VIVEZERU5_CLI_SCRATCH} ${VIVEZERU5_REAL_DATA})
  set_tests_properties(cli.parse_back PROPERTIES LABELS cli)
  # The same tables read by jq, csvkit's csvsql and sqlite3, over files whose
  # names are not UTF-8.
  add_test(NAME cli.read_by_consumers
    COMMAND /usr/bin/python3 ${VIVEZERU5_CLI_DIR}/read_by_consumers.py $<TARGET_FILE:vivezeru5_cli>
            ${PROJECT_SOURCE_DIR} ${VIVEZERU5_CLI_SCRATCH})
  set_tests_properties(cli.read_by_consumers PROPERTIES LABELS cli)
  # The tool's CSV, its JSON Lines and Python's frame over one archive agree
  # row for row, with and without --raw. An instrumented library does not
  # load into Python: not in the sanitizer builds.
  if(NOT (VIVEZERU5_SANITIZE OR VIVEZERU5_TSAN))
    add_test(NAME cli.outputs_agree
      COMMAND /usr/bin/python3 ${VIVEZERU5_CLI_DIR}/outputs_agree.py $<TARGET_FILE:vivezeru5_cli>
              ${PROJECT_SOURCE_DIR} ${VIVEZERU5_CLI_SCRATCH} ${VIVEZERU5_REAL_DATA})
    set_tests_properties(cli.outputs_agree PROPERTIES LABELS cli SKIP_REGULAR_EXPRESSION "^SKIPPED: "
      ENVIRONMENT "VIVEZERU5_LIBRARY=$<TARGET_FILE:vivezeru5>;PYTHONPATH=${PROJECT_SOURCE_DIR}/python;PYTHONDONTWRITEBYTECODE=1")
  endif()
  # docs/tool.md's sqlite recipe: typed columns, NULL for every empty cell.
  add_test(NAME cli.sqlite_recipe
    COMMAND /usr/bin/python3 ${VIVEZERU5_CLI_DIR}/check_sqlite_recipe.py $<TARGET_FILE:vivezeru5_cli>
            ${PROJECT_SOURCE_DIR} ${VIVEZERU5_CLI_SCRATCH})
  set_tests_properties(cli.sqlite_recipe PROPERTIES LABELS cli SKIP_REGULAR_EXPRESSION "SKIPPED: ")
  # The parcel indices of the real soundings against a separate textbook
  # parcel integration (tests/witness/parcel_indices_check.py).
  add_test(NAME cli.parcel_indices_textbook
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/witness/parcel_indices_check.py
            $<TARGET_FILE:vivezeru5_cli> ${VIVEZERU5_REAL_DATA})
  set_tests_properties(cli.parcel_indices_textbook PROPERTIES LABELS cli SKIP_RETURN_CODE 77)
  # Writes into a full device, a full file system and a file size limit, and
  # -o interrupted by signals: status 1 with the reason, no partial file.
  if(EXISTS /dev/full)
    add_test(NAME cli.output_failures
      COMMAND /usr/bin/python3 ${VIVEZERU5_CLI_DIR}/check_output_failures.py $<TARGET_FILE:vivezeru5_cli>
              ${PROJECT_SOURCE_DIR} ${VIVEZERU5_CLI_SCRATCH})
    set_tests_properties(cli.output_failures PROPERTIES LABELS cli)
  endif()
endif()
