# m3_embed_text(TARGET FILE NAMESPACE FUNCTION): the file's text, shipped
# inside the target as `std::string_view NAMESPACE::FUNCTION()`, made again
# whenever the file changes. For data the shell carries with it (its boot
# screen's scene file), so no file has to be found at run time.
set(M3_EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_text_write.cmake)

function(m3_embed_text target file namespace function)
  get_filename_component(name ${file} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_SOURCE_DIR}/${file} -DOUT=${out}
            -DNAMESPACE=${namespace} -DFUNCTION=${function} -P ${M3_EMBED_TEXT_SCRIPT}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${M3_EMBED_TEXT_SCRIPT}
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${out})
endfunction()
