# tarvel_compile_catalogues(TARGET name PO_DIR dir OUTPUT_DIR dir): compiles every <lang>.po of PO_DIR
# with msgfmt --check into OUTPUT_DIR/<lang>/LC_MESSAGES/Tarvel.mo, as part of the ALL build.
function(tarvel_compile_catalogues)
  cmake_parse_arguments(arg "" "TARGET;PO_DIR;OUTPUT_DIR" "" ${ARGN})
  file(GLOB po_files CONFIGURE_DEPENDS ${arg_PO_DIR}/*.po)
  set(mos)
  foreach(po IN LISTS po_files)
    get_filename_component(lang ${po} NAME_WE)
    set(mo ${arg_OUTPUT_DIR}/${lang}/LC_MESSAGES/Tarvel.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIR}/${lang}/LC_MESSAGES
      COMMAND ${MSGFMT} --check -o ${mo} ${po}
      DEPENDS ${po}
      COMMENT "Compiling catalogue ${lang}")
    list(APPEND mos ${mo})
  endforeach()
  add_custom_target(${arg_TARGET} ALL DEPENDS ${mos})
endfunction()
