# The Windows package: what `cmake --install build/windows` lays out, and an NSIS installer of the same
# tree (`cpack -G NSIS` in build/windows, or its target `package`; makensis comes from Debian's nsis).
# The layout is the one the installed host looks for (host/AssetPaths.cpp), under the folder the user
# picks (/D=... for a silent install, /S):
#
#   <folder>\bin\tarvel-host.exe
#   <folder>\bin\tarvel.dll                          the module (LoadLibraryW; it exports RegisterModule)
#   <folder>\include\tarvel\HostAbi.h                the records, and the other public headers
#   <folder>\share\tarvel\{theme,theme@<scale>,settings,locale,scenarios}
#   <folder>\Uninstall.exe
#
# The binaries are stripped in the package (the Debug build's DWARF is for winedbg in the build tree); like
# the build's, they need only system DLLs. The binaries' rules are in host/CMakeLists.txt, the theme's in
# cmake/WindowsBuild.cmake and the catalogues' in assets/CMakeLists.txt.
install(FILES ${TARVEL_PUBLIC_HEADERS} DESTINATION include/tarvel)
install(FILES ${TARVEL_SETTINGS_DIR}/url.json ${TARVEL_SETTINGS_DIR}/UsbDebug.json DESTINATION share/tarvel/settings)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME tarvel)
set(CPACK_PACKAGE_VENDOR "tarvel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Device page module, its reference host and their assets")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tarvel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tarvel)
set(CPACK_SYSTEM_NAME win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_PACKAGE_NAME Tarvel)
set(CPACK_NSIS_DISPLAY_NAME "Tarvel ${PROJECT_VERSION}")
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# The reference host is a console program: no start-menu entry, no change to PATH.
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
include(CPack)
