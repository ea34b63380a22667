# Warnings for our own targets; third-party headers come in as SYSTEM includes.
add_library(tarvel_warnings INTERFACE)
target_compile_options(tarvel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough
  # GCC 12's flow-based warnings report false positives inside libstdc++ (std::optional copies,
  # std::string's small buffer, stream buffers) once -O2 inlines them; the Debug build of the tests
  # keeps -Wmaybe-uninitialized. Clang knows none of these options.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-maybe-uninitialized -Wno-restrict -Wno-stringop-overread>)

add_library(tarvel_sanitize INTERFACE)
if(TARVEL_SANITIZE)
  target_compile_options(tarvel_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(tarvel_sanitize INTERFACE -fsanitize=address,undefined)
endif()
