# 32-bit x86 build on an amd64 Debian machine: g++-multilib's -m32 against the i386 multiarch libraries
# (scripts/install-deps.sh --i386). The program runs natively, so this is no cross build: CMake still
# runs the tests and the theme generator it builds.
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# pkg-config and find_package look in the i386 folders only: an amd64 library found by mistake would
# fail only at link time, far from its cause.
set(PKG_CONFIG_EXECUTABLE /usr/bin/i686-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for i386")
set(CMAKE_IGNORE_PREFIX_PATH "")
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake /lib/x86_64-linux-gnu)
