# Makes the tree the link cases of batch walk, at test time: git holds neither
# a file name in a legacy code page nor links on every system.
#
#   TREE/caf<E9>.txt               examples/sounding_rozedu.txt, named in Latin-1
#   TREE/plain/sounding_type5.txt  examples/sounding_type5.txt
#   TREE/plain/back -> ..          a link back to the top: a loop
#   TREE/linked -> plain           a directory reached through a link
#
#   cmake -DSOURCE=repository -DTREE=directory -P make_linked_tree.cmake
foreach(variable SOURCE TREE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_linked_tree.cmake: ${variable} not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${TREE}")
file(MAKE_DIRECTORY "${TREE}/plain")
string(ASCII 233 latin1_e_acute)
file(COPY_FILE "${SOURCE}/examples/sounding_rozedu.txt" "${TREE}/caf${latin1_e_acute}.txt")
file(COPY_FILE "${SOURCE}/examples/sounding_type5.txt" "${TREE}/plain/sounding_type5.txt")
file(CREATE_LINK .. "${TREE}/plain/back" SYMBOLIC)
file(CREATE_LINK plain "${TREE}/linked" SYMBOLIC)
