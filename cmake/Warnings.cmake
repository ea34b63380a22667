# Warnings for our own targets; third-party headers come in as SYSTEM includes.
add_library(tarvel_warnings INTERFACE)
target_compile_options(tarvel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough
  # RapidJSON 1.1's iterator comparisons are ambiguous to clang under C++20's reversed operators.
  $<$<CXX_COMPILER_ID:Clang>:-Wno-ambiguous-reversed-operator>
  # GCC 12's flow-based warnings report false positives inside libstdc++ (std::optional copies,
  # std::string's small buffer, stream buffers) once -O2 inlines them; the Debug build of the tests
  # keeps -Wmaybe-uninitialized. Clang knows none of these options.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-maybe-uninitialized -Wno-restrict -Wno-stringop-overread>)

add_library(tarvel_sanitize INTERFACE)
if(TARVEL_SANITIZE AND TARVEL_TSAN)
  message(FATAL_ERROR "TARVEL_SANITIZE and TARVEL_TSAN exclude each other")
endif()
if(TARVEL_SANITIZE OR TARVEL_FUZZ)
  target_compile_options(tarvel_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(tarvel_sanitize INTERFACE -fsanitize=address,undefined)
endif()
if(TARVEL_FUZZ)
  # Every library a fuzz target calls carries the fuzzer's coverage, not only the harness: without it
  # libFuzzer sees a few dozen edges and cannot steer into the parsers.
  target_compile_options(tarvel_sanitize INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(TARVEL_TSAN)
  target_compile_options(tarvel_sanitize INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tarvel_sanitize INTERFACE -fsanitize=thread)
endif()
if((TARVEL_SANITIZE OR TARVEL_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # RapidJSON 1.1's internal stack adds offsets to its null buffer before the first push; clang's
  # pointer-overflow check stops every parse there. The list exempts that one header from that one check.
  target_compile_options(tarvel_sanitize INTERFACE
                         -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/ubsan-ignore.txt)
endif()
