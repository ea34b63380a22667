# Warnings for our own targets; third-party headers come in as SYSTEM includes.
add_library(tarvel_warnings INTERFACE)
target_compile_options(tarvel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)

add_library(tarvel_sanitize INTERFACE)
if(TARVEL_SANITIZE)
  target_compile_options(tarvel_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(tarvel_sanitize INTERFACE -fsanitize=address,undefined)
endif()
