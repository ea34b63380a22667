# What the Windows build adds around tarvel.dll (included from the top-level CMakeLists.txt on WIN32).
#
# The DLL's tables, checked on every test run: its one export is RegisterModule, and it needs only the
# system DLLs that every Windows has (the C++ run-time, libgcc and winpthread are linked in statically).
# tarvel.dll and the tests that need windows or drawing link once both Windows back ends have sources
# (src/platform/win/win32, src/platform/gfx/gdiplus); until then the build makes the other parts.
file(GLOB_RECURSE win32_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/win/win32/*.cpp)
file(GLOB_RECURSE gdiplus_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/gfx/gdiplus/*.cpp)
# The test programs: every folder that applies to Windows (the reference host's tests and the dlopen
# test are Linux's), or only those of the drawing and the basic and translation libraries while the
# window system's back end is not there. TARVEL_TEST_PROGRAMS, when set, names others.
if(win32_sources AND gdiplus_sources)
  set(TARVEL_WINDOWS_BACKENDS ON)
  set(windows_programs test_platform_gfx test_platform_basic test_platform_i18n test_platform_win
      test_platform_view test_platform_threads test_platform_process test_module test_panel test_connect test_permission
      test_wifi test_controls test_threads)
else()
  set(TARVEL_WINDOWS_BACKENDS OFF)
  set_target_properties(tarvel PROPERTIES EXCLUDE_FROM_ALL ON)
  message(STATUS "Windows back ends not there yet: tarvel.dll is left out of the build")
  set(windows_programs test_platform_gfx test_platform_basic test_platform_i18n)
endif()
if(NOT TARVEL_TEST_PROGRAMS)
  set(TARVEL_TEST_PROGRAMS ${windows_programs})
endif()

find_program(TARVEL_OBJDUMP NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-objdump i686-w64-mingw32-objdump REQUIRED)
set(TARVEL_DLL_SYSTEM_IMPORTS KERNEL32.dll USER32.dll GDI32.dll gdiplus.dll SHELL32.dll ole32.dll msvcrt.dll)
if(TARVEL_BUILD_TESTS AND TARVEL_WINDOWS_BACKENDS)
  add_test(NAME WindowsDll.ExportsRegisterModuleAloneAndNeedsOnlySystemDlls
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${TARVEL_OBJDUMP} -DDLL=$<TARGET_FILE:tarvel>
                   "-DALLOWED=${TARVEL_DLL_SYSTEM_IMPORTS}" -P ${PROJECT_SOURCE_DIR}/cmake/WindowsDllCheck.cmake)
endif()

# The theme images: tools/ draws them with the Linux drawing layer (Cairo), so the Windows build takes
# them from a native build of the same sources, TARVEL_NATIVE_BUILD_DIR (scripts/stage-windows.sh builds
# its target tarvel_theme first), and copies them to where the tests look: build/windows/assets/theme
# and theme@<scale>. The images are the same files on both systems.
set(TARVEL_NATIVE_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/install-check CACHE PATH
    "a native build whose tarvel_theme target drew the theme images")
set(TARVEL_THEME_DIR ${CMAKE_BINARY_DIR}/assets/theme CACHE INTERNAL "theme images (copied from the native build)")
set(TARVEL_SETTINGS_DIR ${PROJECT_SOURCE_DIR}/assets/settings CACHE INTERNAL "default settings stores")
set(native_theme ${TARVEL_NATIVE_BUILD_DIR}/assets/theme)
if(NOT EXISTS ${native_theme}/theme.stamp)
  message(STATUS "No theme images in ${native_theme} yet: build them with "
                 "`cmake --preset install-check && cmake --build --preset install-check --target tarvel_theme`")
endif()
set(theme_copies)
foreach(suffix IN ITEMS "" @0.75 @1.25 @1.5 @1.75 @2 @2.5 @3)
  set(from ${native_theme}${suffix})
  set(to ${TARVEL_THEME_DIR}${suffix})
  add_custom_command(OUTPUT ${to}/theme.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${to}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${from} ${to}
    DEPENDS ${from}/theme.stamp
    COMMENT "Copying the theme images of ${from}"
    VERBATIM)
  list(APPEND theme_copies ${to}/theme.stamp)
  install(DIRECTORY ${to}/ DESTINATION share/tarvel/theme${suffix} PATTERN theme.stamp EXCLUDE)
endforeach()
add_custom_target(tarvel_theme ALL DEPENDS ${theme_copies})
