# The libraries of the Windows build (cmake/mingw-i686.toolchain.cmake). The Win32 and GDI+ import
# libraries and zlib come with MinGW-w64's Debian packages; libpng and libqrencode are built from
# Debian's source archive into TARVEL_WINDOWS_DEPS by scripts/install-deps.sh --windows, which also puts
# RapidJSON's headers there, so that no folder of the Linux system is on the include path.
set(deps ${TARVEL_WINDOWS_DEPS})
if(NOT EXISTS ${deps}/lib/libpng16.a OR NOT EXISTS ${deps}/lib/libqrencode.a
   OR NOT EXISTS ${deps}/include/rapidjson/document.h)
  message(FATAL_ERROR "${deps} lacks libpng, libqrencode or RapidJSON: run scripts/install-deps.sh --windows")
endif()
find_library(TARVEL_WIN_ZLIB NAMES libz.a REQUIRED)

target_include_directories(tarvel_png SYSTEM INTERFACE ${deps}/include)
target_link_libraries(tarvel_png INTERFACE ${deps}/lib/libpng16.a ${TARVEL_WIN_ZLIB})
target_include_directories(tarvel_qrencode SYSTEM INTERFACE ${deps}/include)
target_link_libraries(tarvel_qrencode INTERFACE ${deps}/lib/libqrencode.a)
target_include_directories(tarvel_rapidjson SYSTEM INTERFACE ${deps}/include)
# The system DLLs that tarvel.dll may need, and no other.
target_link_libraries(tarvel_gfx_backend INTERFACE gdiplus gdi32 ole32)
target_link_libraries(tarvel_win_backend INTERFACE user32 gdi32 shell32 kernel32)
# Windows 7 and later (the wide-path and message APIs the back ends use).
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601)

if(TARVEL_BUILD_TESTS)
  # GoogleTest from the sources that Debian's googletest package ships, built with this toolchain.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Discovery runs when ctest runs, so building a test program never starts Wine.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
