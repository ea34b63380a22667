# cmake -DTEMPLATE=Tarvel.pot -DEXTRACTED=Tarvel-extracted.pot -DSOURCE_DIR=.. -DLOCALE_DIR=build/assets/locale
#       -DWORK_DIR=dir -DFIXTURE=fr.po -DHOST=tarvel-host -DASSET_CHECK=tarvel-asset-check
#       -DMSGINIT=.. -DMSGEN=.. -DMSGCAT=.. -DMSGFMT=.. -DMSGMERGE=.. -DMSGATTRIB=.. -P NewLanguageCheck.cmake
#
# Adds a third language the way docs/assets.md tells a translator to, in a scratch copy of the catalogue
# folder: a new catalogue from the template (msginit), its entries written (the fixture's, the rest in
# English), compiled as the build compiles catalogues, checked by the catalogue checks, and shown by
# tarvel-host --lang.
set(lang fr)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/po)
file(COPY ${LOCALE_DIR}/ DESTINATION ${WORK_DIR}/locale)
file(GLOB existing ${SOURCE_DIR}/assets/po/*.po)
file(COPY ${existing} DESTINATION ${WORK_DIR}/po)
set(po ${WORK_DIR}/po/${lang}.po)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed: ${command}\n${out}${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

# 1. A new catalogue from the template.
run(${MSGINIT} --no-translator --no-wrap --locale=${lang} --input=${TEMPLATE} --output-file=${po})
# 2. Every msgstr written: the fixture's translations, the other entries in English.
run(${MSGEN} --no-wrap ${po} -o ${WORK_DIR}/${lang}-english.po)
run(${MSGCAT} --use-first --no-wrap ${FIXTURE} ${WORK_DIR}/${lang}-english.po -o ${po})
# 3. Compiled as the build does (cmake/Catalogues.cmake).
file(MAKE_DIRECTORY ${WORK_DIR}/locale/${lang}/LC_MESSAGES)
run(${MSGFMT} --check -o ${WORK_DIR}/locale/${lang}/LC_MESSAGES/Tarvel.mo ${po})
# 4. The catalogue checks, with the new catalogue beside en.po and de.po.
file(GLOB others ${WORK_DIR}/po/*.po)
list(REMOVE_ITEM others ${WORK_DIR}/po/en.po)
run(${ASSET_CHECK} catalogues ${WORK_DIR}/po/en.po ${others})
run(${ASSET_CHECK} runtime --locale ${WORK_DIR}/locale --settings ${SOURCE_DIR}/assets/settings
    ${WORK_DIR}/po/en.po ${others})
run(${CMAKE_COMMAND} -DPOT=${EXTRACTED} -DTEMPLATE=${TEMPLATE} -DMSGMERGE=${MSGMERGE} -DMSGATTRIB=${MSGATTRIB}
    -DWORK_DIR=${WORK_DIR}/check -DCATALOGUES=${po} -P ${CMAKE_CURRENT_LIST_DIR}/CatalogueCheck.cmake)
# 5. The host lists it and shows it.
run(${HOST} --help --locale ${WORK_DIR}/locale)
if(NOT run_output MATCHES "Languages \\([^)]*\\): de, en, fr\n")
  message(FATAL_ERROR "tarvel-host --help does not list the new language:\n${run_output}")
endif()
run(${HOST} --locale ${WORK_DIR}/locale --lang ${lang} --out ${WORK_DIR}/run)
file(READ ${WORK_DIR}/run/transcript.jsonl transcript)
foreach(shown "\"label\":\"Accueil\"" "\"label\":\"Applications\"")
  string(FIND "${transcript}" "${shown}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the ${lang} run's transcript lacks ${shown}")
  endif()
endforeach()
message(STATUS "${lang} added as documented: checked, listed and shown")
