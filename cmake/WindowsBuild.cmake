# What the Windows build adds around tarvel.dll (included from the top-level CMakeLists.txt on WIN32).
#
# The DLL's tables, checked on every test run: its one export is RegisterModule, and it needs only the
# system DLLs that every Windows has (the C++ run-time, libgcc and winpthread are linked in statically).
# tarvel.dll and the tests that need windows or drawing link once both Windows back ends have sources
# (src/platform/win/win32, src/platform/gfx/gdiplus); until then the build makes the other parts.
file(GLOB_RECURSE win32_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/win/win32/*.cpp)
file(GLOB_RECURSE gdiplus_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/gfx/gdiplus/*.cpp)
if(win32_sources AND gdiplus_sources)
  set(TARVEL_WINDOWS_BACKENDS ON)
else()
  set(TARVEL_WINDOWS_BACKENDS OFF)
  set_target_properties(tarvel PROPERTIES EXCLUDE_FROM_ALL ON)
  message(STATUS "Windows back ends not there yet: tarvel.dll is left out of the build")
endif()

find_program(TARVEL_OBJDUMP NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-objdump i686-w64-mingw32-objdump REQUIRED)
set(TARVEL_DLL_SYSTEM_IMPORTS KERNEL32.dll USER32.dll GDI32.dll gdiplus.dll SHELL32.dll ole32.dll msvcrt.dll)
if(TARVEL_BUILD_TESTS AND TARVEL_WINDOWS_BACKENDS)
  add_test(NAME WindowsDll.ExportsRegisterModuleAloneAndNeedsOnlySystemDlls
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${TARVEL_OBJDUMP} -DDLL=$<TARGET_FILE:tarvel>
                   "-DALLOWED=${TARVEL_DLL_SYSTEM_IMPORTS}" -P ${PROJECT_SOURCE_DIR}/cmake/WindowsDllCheck.cmake)
endif()
