gravemoor_fuzz_target(fuzz_text_table ${CMAKE_CURRENT_LIST_DIR}/fuzz_text_table.cpp LIBS gravemoor_media)
