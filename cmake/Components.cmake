# A component is a folder whose sources are gathered by glob, so that adding a file needs no edit here.
# Each component compiles once into an object library; a static library of the same objects serves the
# tests, and the shared libraries are assembled from the objects.
# tarvel_collect_sources(out dirs... [EXCLUDE paths...]): an excluded path is a file or a whole folder.
function(tarvel_collect_sources out)
  cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
  set(all)
  foreach(dir IN LISTS arg_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND all ${found})
  endforeach()
  foreach(path IN LISTS arg_EXCLUDE)
    list(FILTER all EXCLUDE REGEX "^${path}(/|$)")
  endforeach()
  if(NOT all)
    set(stub ${CMAKE_BINARY_DIR}/empty_component.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// placeholder for a component without sources yet\n")
    endif()
    list(APPEND all ${stub})
  endif()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# tarvel_component(NAME DIRS dirs... [EXCLUDE paths...] DEPS targets...): NAME_obj (objects) and NAME
# (static library).
function(tarvel_component name)
  cmake_parse_arguments(arg "" "" "DIRS;DEPS;OPTIONS;EXCLUDE" ${ARGN})
  tarvel_collect_sources(srcs ${arg_DIRS} EXCLUDE ${arg_EXCLUDE})
  add_library(${name}_obj OBJECT ${srcs})
  target_include_directories(${name}_obj PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/platform)
  target_compile_options(${name}_obj PRIVATE ${arg_OPTIONS})
  target_link_libraries(${name}_obj PRIVATE tarvel_warnings PUBLIC tarvel_sanitize ${arg_DEPS})
  add_library(${name} STATIC $<TARGET_OBJECTS:${name}_obj>)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/platform)
  target_link_libraries(${name} PUBLIC tarvel_sanitize ${arg_DEPS})
endfunction()

# One test executable per test folder; every test runs in its own process (gtest_discover_tests),
# because some module state lives once per process by design.
# TARVEL_TEST_PROGRAMS, when set, names the only test programs to build (the i386 preset's subset).
function(tarvel_test_folder name dir)
  if(TARVEL_TEST_PROGRAMS AND NOT name IN_LIST TARVEL_TEST_PROGRAMS)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  # Tests of one back end: a win32/ subfolder holds the Windows build's own, TARVEL_LINUX_ONLY_TESTS
  # (paths under tests/) names the Linux build's own.
  if(WIN32)
    foreach(path IN LISTS TARVEL_LINUX_ONLY_TESTS)
      list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${path})
    endforeach()
  else()
    list(FILTER srcs EXCLUDE REGEX "/win32/")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE tarvel_warnings tarvel_sanitize GTest::gtest_main GTest::gmock ${ARGN})
  # The environment goes through `env` as the launcher: a list-valued ENVIRONMENT property would be
  # split apart by gtest_discover_tests.
  # A cross build's programs run under its emulator (Wine, for the windows preset), after the launcher.
  set(launcher ${TARVEL_TEST_LAUNCHER} ${TARVEL_TEST_ENVIRONMENT} ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  # Each test is labelled with its folder: `ctest -L threads` runs the tests of tests/threads. A test
  # elsewhere that uses threads says so in its name ("...Thread..."), and is labelled threads instead.
  # Programs with such tests join tarvel_thread_tests, what the ThreadSanitizer stage builds.
  set(thread_tests)
  foreach(src IN LISTS srcs)
    file(STRINGS ${src} found REGEX "^TEST(_F|_P)?\\(.*Thread")
    list(APPEND thread_tests ${found})
  endforeach()
  # Under Wine each test takes one slot of the resource "wine" (a prefix and a display of its own, when
  # ctest is given scripts/stage-windows.sh's resource file).
  # TARVEL_WINDOWS_PENDING_TESTS (gtest patterns) are left out of the Windows build's tests.
  set(slot)
  set(thread_filter "*Thread*")
  set(other_filter "-*Thread*")
  set(all_filter "*")
  if(WIN32)
    set(slot RESOURCE_GROUPS wine:1)
    list(JOIN TARVEL_WINDOWS_PENDING_TESTS ":" pending)
    if(pending)
      string(APPEND thread_filter "-${pending}")
      string(APPEND other_filter ":${pending}")
      set(all_filter "-${pending}")
    endif()
  endif()
  if(thread_tests AND NOT dir STREQUAL "threads")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${thread_filter}" PROPERTIES LABELS threads ${slot})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${other_filter}" PROPERTIES LABELS "${dir}" ${slot})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${all_filter}" PROPERTIES LABELS "${dir}" ${slot})
  endif()
  if(thread_tests OR dir STREQUAL "threads")
    if(NOT TARGET tarvel_thread_tests)
      add_custom_target(tarvel_thread_tests)
    endif()
    add_dependencies(tarvel_thread_tests ${name})
  endif()
endfunction()

# tarvel_route_releases(target scope): every free and plain delete of a program goes through
# tests/support/HandedBlocks.cpp (linked into `target`), which sees whether the module released what the
# host handed it. The link options reach the program with `scope` (INTERFACE for a library, PRIVATE for
# a program). The sized delete's symbol names its size_t: unsigned long (m) on 64-bit, unsigned int (j)
# on i386. 32-bit Windows puts an underscore before every C symbol in the object files: the linker's
# --wrap names are without it, an assembler name (TARVEL_SYMBOL_PREFIX) and --undefined with it.
function(tarvel_route_releases target scope)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(sized_delete _ZdlPvj)
  else()
    set(sized_delete _ZdlPvm)
  endif()
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(prefix _)
  else()
    set(prefix "")
  endif()
  target_compile_definitions(${target} PRIVATE TARVEL_SIZED_DELETE="${sized_delete}"
                                               TARVEL_SYMBOL_PREFIX="${prefix}")
  target_link_options(${target} ${scope} "LINKER:--wrap=free" "LINKER:--wrap=_ZdlPv"
                      "LINKER:--wrap=${sized_delete}" "LINKER:--undefined=${prefix}__wrap_free")
endfunction()
