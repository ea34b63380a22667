# The public headers, installed as <prefix>/include/tarvel/ (cmake/Install.cmake), are copied into
# <build>/include/tarvel: the only place a host (host/, and tests/consumer through the install tree)
# takes the module's declarations from, as <tarvel/NAME> through target tarvel_public_headers. A CTest
# test refuses any other include of the module's sources in host/ or tests/consumer.
set(TARVEL_ABI_HEADER ${PROJECT_SOURCE_DIR}/src/module/HostAbi.h)
set(TARVEL_PUBLIC_HEADERS ${TARVEL_ABI_HEADER} ${PROJECT_SOURCE_DIR}/src/module/CommandNames.h
                          ${PROJECT_SOURCE_DIR}/src/module/Commands.h
                          ${PROJECT_SOURCE_DIR}/src/module/HostString.h ${PROJECT_SOURCE_DIR}/src/module/ImageTable.h)
set(TARVEL_PUBLIC_INCLUDE_DIR ${CMAKE_BINARY_DIR}/include)
set(TARVEL_PUBLIC_NAMES)
set(TARVEL_ABI_INCLUDES)
set(TARVEL_STAGED_HEADERS)
foreach(header IN LISTS TARVEL_PUBLIC_HEADERS)
  get_filename_component(name ${header} NAME)
  configure_file(${header} ${TARVEL_PUBLIC_INCLUDE_DIR}/tarvel/${name} COPYONLY)
  list(APPEND TARVEL_PUBLIC_NAMES ${name})
  list(APPEND TARVEL_STAGED_HEADERS ${TARVEL_PUBLIC_INCLUDE_DIR}/tarvel/${name})
  string(APPEND TARVEL_ABI_INCLUDES "#include <tarvel/${name}>\n")
endforeach()
add_library(tarvel_public_headers INTERFACE)
target_include_directories(tarvel_public_headers INTERFACE ${TARVEL_PUBLIC_INCLUDE_DIR})

if(TARVEL_BUILD_TESTS)
  add_test(NAME PublicHeaders.HostsIncludeOnlyInstalledHeaders
           COMMAND ${CMAKE_COMMAND} "-DPUBLIC=${TARVEL_PUBLIC_NAMES}" -DROOT=${PROJECT_SOURCE_DIR}
                   -P ${PROJECT_SOURCE_DIR}/cmake/HostIncludesCheck.cmake)
endif()
