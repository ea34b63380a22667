# The translation workflow (docs/assets.md): the template extracted from the sources, and the checks
# that the catalogues hold every extracted message and that a new language can be added as documented.
#
#   build/assets/Tarvel.pot             the template a translator starts from (target tarvel_pot, ALL)
#   build/assets/Tarvel-extracted.pot   only what xgettext finds in src/ and host/
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)
find_program(MSGATTRIB msgattrib REQUIRED)
find_program(MSGFILTER msgfilter REQUIRED)
find_program(MSGCAT msgcat REQUIRED)
find_program(MSGINIT msginit REQUIRED)
find_program(MSGEN msgen REQUIRED)

set(TARVEL_POT_DIR ${CMAKE_BINARY_DIR}/assets)
set(TARVEL_POT ${TARVEL_POT_DIR}/Tarvel.pot)
set(TARVEL_EXTRACTED_POT ${TARVEL_POT_DIR}/Tarvel-extracted.pot)
file(GLOB_RECURSE translated_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
     ${PROJECT_SOURCE_DIR}/host/*.cpp ${PROJECT_SOURCE_DIR}/host/*.h)
add_custom_command(OUTPUT ${TARVEL_POT} ${TARVEL_EXTRACTED_POT}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUT_DIR=${TARVEL_POT_DIR} -DXGETTEXT=${XGETTEXT}
          -DMSGFILTER=${MSGFILTER} -DMSGCAT=${MSGCAT} -P ${PROJECT_SOURCE_DIR}/cmake/MakePot.cmake
  DEPENDS ${translated_sources} ${PROJECT_SOURCE_DIR}/assets/po/en.po ${PROJECT_SOURCE_DIR}/cmake/MakePot.cmake
  COMMENT "Extracting the translation template Tarvel.pot"
  VERBATIM)
add_custom_target(tarvel_pot ALL DEPENDS ${TARVEL_POT} ${TARVEL_EXTRACTED_POT})

if(TARVEL_BUILD_TESTS)
  file(GLOB catalogues CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/po/*.po)
  set(check_args -DPOT=${TARVEL_EXTRACTED_POT} -DTEMPLATE=${TARVEL_POT} -DMSGMERGE=${MSGMERGE} -DMSGATTRIB=${MSGATTRIB})
  add_test(NAME assets_catalogues_hold_extracted_messages
           COMMAND ${CMAKE_COMMAND} ${check_args} -DWORK_DIR=${CMAKE_BINARY_DIR}/assets/check
                   "-DCATALOGUES=${catalogues}" -P ${PROJECT_SOURCE_DIR}/cmake/CatalogueCheck.cmake)
  # Its twin: a catalogue without the extracted messages is refused with each msgid and the remedy.
  add_test(NAME assets_extracted_message_check_names_the_missing
           COMMAND ${CMAKE_COMMAND} ${check_args} -DWORK_DIR=${CMAKE_BINARY_DIR}/assets/check-fault
                   -DCATALOGUES=${PROJECT_SOURCE_DIR}/tools/check/fixtures/missing-messages.po
                   -P ${PROJECT_SOURCE_DIR}/cmake/CatalogueCheck.cmake)
  set_tests_properties(assets_extracted_message_check_names_the_missing PROPERTIES PASS_REGULAR_EXPRESSION
    "missing-messages.po lacks messages.*msgid \"Connect via Wi-Fi\"   \\([^)]*src/panel/DevicePanel.cpp:[0-9]+.*msgmerge --update --no-fuzzy-matching --no-wrap assets/po/<lang>.po [^ ]*/Tarvel.pot")

  # A third language, added by following docs/assets.md in a scratch folder.
  add_test(NAME assets_new_language_as_documented
           COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${TARVEL_POT} -DEXTRACTED=${TARVEL_EXTRACTED_POT}
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DLOCALE_DIR=${TARVEL_LOCALE_DIR}
                   -DWORK_DIR=${CMAKE_BINARY_DIR}/assets/new-language
                   -DFIXTURE=${PROJECT_SOURCE_DIR}/tools/check/fixtures/new-language/fr.po
                   -DHOST=$<TARGET_FILE:tarvel-host> -DASSET_CHECK=$<TARGET_FILE:tarvel-asset-check>
                   -DMSGINIT=${MSGINIT} -DMSGEN=${MSGEN} -DMSGCAT=${MSGCAT} -DMSGFMT=${MSGFMT}
                   -DMSGMERGE=${MSGMERGE} -DMSGATTRIB=${MSGATTRIB}
                   -P ${PROJECT_SOURCE_DIR}/cmake/NewLanguageCheck.cmake)
  set_tests_properties(assets_new_language_as_documented PROPERTIES ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()
