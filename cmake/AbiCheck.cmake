# The module's binary interface towards hosts.
#
# 1. The host records are documented for 32-bit pointers. HostAbi.h pins every offset with static_asserts
#    that only a 32-bit compile evaluates, so the ALL build compiles the header with -m32 (g++-multilib):
#    a wrong offset fails the build. The same compile runs as a CTest test, together with a mutant of
#    the header (one field inserted) that must be refused.
# 2. libtarvel.so exports RegisterModule alone (src/module/exports.map).
# A host's view: one translation unit that includes nothing but the public headers, from the staged
# folder alone (so each stands without the module's sources).
set(TARVEL_ABI_SOURCE ${CMAKE_BINARY_DIR}/abi/HostAbiCheck.cpp)
file(WRITE ${TARVEL_ABI_SOURCE} "${TARVEL_ABI_INCLUDES}")
set(TARVEL_ABI_FLAGS -m32 -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I${TARVEL_PUBLIC_INCLUDE_DIR})
set(TARVEL_ABI_STAMP ${CMAKE_BINARY_DIR}/abi/HostAbi.m32.stamp)

add_custom_command(OUTPUT ${TARVEL_ABI_STAMP}
  COMMAND ${CMAKE_CXX_COMPILER} ${TARVEL_ABI_FLAGS} ${TARVEL_ABI_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E touch ${TARVEL_ABI_STAMP}
  DEPENDS ${TARVEL_STAGED_HEADERS}
  COMMENT "Checking the 32-bit layout of the host records (-m32)"
  VERBATIM)
add_custom_target(tarvel_abi_check ALL DEPENDS ${TARVEL_ABI_STAMP})

if(TARVEL_BUILD_TESTS)
  add_test(NAME AbiCheck.HostRecordsCompileWithM32
           COMMAND ${CMAKE_CXX_COMPILER} ${TARVEL_ABI_FLAGS} ${TARVEL_ABI_SOURCE})
  add_test(NAME AbiCheck.AShiftedFieldFailsTheM32Compile
           COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} -DHEADER=${TARVEL_ABI_HEADER}
                   -DOUT=${CMAKE_BINARY_DIR}/abi -P ${PROJECT_SOURCE_DIR}/cmake/AbiMutant.cmake)
endif()

target_link_options(tarvel PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/src/module/exports.map)
set_property(TARGET tarvel APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/module/exports.map)
