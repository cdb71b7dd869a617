# CPack's project configuration for the Windows ZIPs (CPACK_PROJECT_CONFIG_FILE).
# Every file lies in one top folder, vivezeru5-<version>-win64-ucrt/ (and so
# on); with -D VIVEZERU5_DEBUG_PACKAGE=ON the ZIP is the -debug one, of the
# debug component only, in that same folder.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX "/${CPACK_PACKAGE_FILE_NAME}")
if(VIVEZERU5_DEBUG_PACKAGE)
  set(CPACK_COMPONENTS_ALL debug)
  string(APPEND CPACK_PACKAGE_FILE_NAME "-debug")
endif()
