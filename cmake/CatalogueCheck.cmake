# cmake -DPOT=Tarvel-extracted.pot -DTEMPLATE=Tarvel.pot -DMSGMERGE=.. -DMSGATTRIB=.. -DWORK_DIR=dir
#       -DCATALOGUES="a.po;b.po" -P CatalogueCheck.cmake
#
# Every message of the template must be in every catalogue, translated and not fuzzy. On failure it
# names each missing msgid with the source line that uses it, and how to bring the catalogue up to date.
file(MAKE_DIRECTORY ${WORK_DIR})
set(report "")
foreach(po IN LISTS CATALOGUES)
  get_filename_component(lang ${po} NAME_WE)
  set(merged ${WORK_DIR}/${lang}.merged.po)
  execute_process(COMMAND ${MSGMERGE} --quiet --no-fuzzy-matching --no-wrap ${po} ${POT} -o ${merged}
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    string(APPEND report "${po}: msgmerge failed:\n${errors}\n")
    continue()
  endif()
  # Entries of the template that the catalogue lacks come out of the merge untranslated.
  execute_process(COMMAND ${MSGATTRIB} --untranslated --no-obsolete --no-wrap ${merged}
                  OUTPUT_VARIABLE untranslated RESULT_VARIABLE result)
  execute_process(COMMAND ${MSGATTRIB} --only-fuzzy --no-obsolete --no-wrap ${merged}
                  OUTPUT_VARIABLE fuzzy)
  set(missing "")
  foreach(kind untranslated fuzzy)
    string(REGEX MATCHALL "(#: [^\n]*\n)+(#,[^\n]*\n)?msgid \"[^\n]*\"" entries "${${kind}}")
    foreach(entry IN LISTS entries)
      string(REGEX MATCH "msgid \"[^\n]*\"" msgid "${entry}")
      string(REGEX MATCH "#: [^\n]*" where "${entry}")
      string(REPLACE "#: " "" where "${where}")
      if(kind STREQUAL fuzzy)
        string(APPEND missing "  ${msgid}   (${where}; fuzzy in the catalogue)\n")
      else()
        string(APPEND missing "  ${msgid}   (${where})\n")
      endif()
    endforeach()
  endforeach()
  if(missing)
    string(APPEND report "${po} lacks messages that the sources translate:\n${missing}")
  endif()
endforeach()
if(report)
  message(NOTICE "${report}\n"
    "To update a catalogue, build the template (target tarvel_pot writes ${TEMPLATE}), then run\n"
    "  msgmerge --update --no-fuzzy-matching --no-wrap assets/po/<lang>.po ${TEMPLATE}\n"
    "and write the msgstr of each new entry: in en.po the English text itself for a source text,\n"
    "the English sentence for a text key; in the other catalogues its translation (docs/assets.md).")
  message(FATAL_ERROR "catalogues lack messages that the sources translate")
endif()
list(LENGTH CATALOGUES count)
message(STATUS "${count} catalogues hold every message of ${POT}")
