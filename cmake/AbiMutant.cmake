# cmake -DCOMPILER=c++ -DHEADER=HostAbi.h -DOUT=dir -P AbiMutant.cmake
# Inserts one 32-bit field after CommandRequest::kind and expects the -m32 compile to fail on the
# layout asserts: proof that the check would catch a wrong offset.
file(READ ${HEADER} text)
string(REPLACE "std::int32_t kind;" "std::int32_t kind;\n  std::int32_t inserted;" mutant "${text}")
if(mutant STREQUAL text)
  message(FATAL_ERROR "the mutation point (CommandRequest::kind) was not found")
endif()
file(MAKE_DIRECTORY ${OUT}/mutant/module)
file(WRITE ${OUT}/mutant/module/HostAbi.h "${mutant}")
file(WRITE ${OUT}/mutant/check.cpp "#include \"module/HostAbi.h\"\n")
execute_process(COMMAND ${COMPILER} -m32 -std=c++20 -fsyntax-only -I${OUT}/mutant ${OUT}/mutant/check.cpp
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "the -m32 compile accepted a shifted field")
endif()
if(NOT errors MATCHES "static assertion failed|static_assert")
  message(FATAL_ERROR "the -m32 compile failed, but not on the layout asserts:\n${errors}")
endif()
message(STATUS "shifted field refused by the layout asserts")
