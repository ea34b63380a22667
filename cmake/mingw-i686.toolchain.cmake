# 32-bit Windows (tarvel.dll) cross-built on Debian with MinGW-w64 (g++-mingw-w64-i686-posix: the posix
# thread model, so std::thread and std::mutex work) and run under Wine (scripts/install-deps.sh --windows).
#
# Libraries come from the MinGW sysroot (Win32 and GDI+ import libraries, zlib from libz-mingw-w64-dev)
# and from the folder that scripts/install-deps.sh --windows builds libpng and libqrencode into
# (build/windows-deps, also RapidJSON's headers). Nothing is taken from the Linux system's folders.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

get_filename_component(TARVEL_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps" ABSOLUTE)
set(TARVEL_WINDOWS_DEPS "${TARVEL_WINDOWS_DEPS}" CACHE PATH "libpng, libqrencode and RapidJSON for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 "${TARVEL_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives first: zlib's import library (libz.dll.a) would make the DLL need zlib1.dll.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .dll.a .lib)

# Everything that is not a system DLL goes into each binary: the C++ run-time, libgcc and winpthread.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Programs the build makes (the tests) run under Wine, each in the prefix of this build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")
