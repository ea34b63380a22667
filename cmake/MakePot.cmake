# cmake -DSOURCE_DIR=dir -DOUT_DIR=dir -DXGETTEXT=.. -DMSGFILTER=.. -DMSGCAT=.. -P MakePot.cmake
#
# OUT_DIR/Tarvel-extracted.pot: every text the sources pass to the translation calls, as xgettext finds
#   it (the keywords below); what the catalogues must hold.
# OUT_DIR/Tarvel.pot: the template a translator starts from: the extracted texts, then every other
#   entry of en.po (texts that reach the translation calls through tables or from the settings), with
#   the flags en.po gives them.
set(keywords --keyword=Translate --keyword=wxGetTranslation)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
     ${SOURCE_DIR}/host/*.cpp ${SOURCE_DIR}/host/*.h)
list(SORT sources)
string(REPLACE ";" "\n" list_text "${sources}")
file(WRITE ${OUT_DIR}/pot-sources.txt "${list_text}\n")

execute_process(COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ ${keywords} --sort-by-file --no-wrap
                        --package-name=tarvel --msgid-bugs-address=support@example.com
                        --files-from=${OUT_DIR}/pot-sources.txt -o ${OUT_DIR}/Tarvel-extracted.pot.new
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
# xgettext writes nothing when it finds no message: an empty template then.
if(NOT EXISTS ${OUT_DIR}/Tarvel-extracted.pot.new)
  file(WRITE ${OUT_DIR}/Tarvel-extracted.pot.new "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n")
endif()

# The sources are UTF-8; a template's header leaves the charset to the translator, msgcat needs one.
file(READ ${OUT_DIR}/Tarvel-extracted.pot.new extracted)
string(REPLACE "charset=CHARSET" "charset=UTF-8" extracted "${extracted}")
file(WRITE ${OUT_DIR}/Tarvel-extracted.pot.new "${extracted}")

# en.po as a template: every msgstr emptied, its header kept.
execute_process(COMMAND ${MSGFILTER} --keep-header --no-wrap -i ${SOURCE_DIR}/assets/po/en.po
                        -o ${OUT_DIR}/en-template.pot sed -e d
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msgfilter failed on assets/po/en.po")
endif()
execute_process(COMMAND ${MSGCAT} --use-first --no-wrap ${OUT_DIR}/Tarvel-extracted.pot.new
                        ${OUT_DIR}/en-template.pot -o ${OUT_DIR}/Tarvel.pot.new
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msgcat failed")
endif()
file(RENAME ${OUT_DIR}/Tarvel-extracted.pot.new ${OUT_DIR}/Tarvel-extracted.pot)
file(RENAME ${OUT_DIR}/Tarvel.pot.new ${OUT_DIR}/Tarvel.pot)
