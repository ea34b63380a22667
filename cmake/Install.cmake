# What `cmake --install` adds for hosts of the module, beside the binaries and assets that their own
# folders install (host/, tools/, assets/): the public headers, a CMake package config, a pkg-config file
# and a Debian package (cpack -G DEB).
#
#   <prefix>/bin/tarvel-host
#   <prefix>/lib/libtarvel-platform.so
#   <prefix>/lib/tarvel/libtarvel.so                 the module, loaded with dlopen
#   <prefix>/include/tarvel/HostAbi.h                the records, and beside it CommandNames.h,
#                                                    Commands.h, HostString.h, ImageTable.h
#                                                    (TARVEL_PUBLIC_HEADERS in cmake/AbiCheck.cmake)
#   <prefix>/lib/cmake/Tarvel/TarvelConfig.cmake     find_package(Tarvel)
#   <prefix>/lib/pkgconfig/tarvel.pc
#   <prefix>/share/tarvel/{theme,settings,locale,scenarios}
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The folders that host/AssetPaths.cpp looks in, relative to the prefix.
set(TARVEL_MODULE_DIR lib/tarvel)
set(TARVEL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tarvel)
set(TARVEL_PACKAGE_DIR lib/cmake/Tarvel)

# The installed module finds libtarvel-platform.so one folder up, whoever loads it.
set_target_properties(tarvel PROPERTIES INSTALL_RPATH "$ORIGIN/..")

install(FILES ${TARVEL_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarvel)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/TarvelConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/TarvelConfig.cmake
  INSTALL_DESTINATION ${TARVEL_PACKAGE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_BINDIR TARVEL_MODULE_DIR TARVEL_DATA_DIR)
# The version file also refuses a consumer of the other pointer width (an i386 install for amd64).
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/TarvelConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/TarvelConfig.cmake ${CMAKE_BINARY_DIR}/package/TarvelConfigVersion.cmake
        DESTINATION ${TARVEL_PACKAGE_DIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/package/tarvel.pc.in ${CMAKE_BINARY_DIR}/package/tarvel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/tarvel.pc DESTINATION lib/pkgconfig)

# cpack -G DEB: the same tree under /usr. Fonts are read at run time, so they are dependencies too.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvel)
set(CPACK_PACKAGE_VENDOR "tarvel developers")
set(CPACK_PACKAGE_CONTACT "tarvel developers <support@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Device page module, its platform layer and the reference host")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/src/platform)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
