gravemoor_fuzz_target(fuzz_extract ${CMAKE_CURRENT_LIST_DIR}/fuzz_extract.cpp LIBS gravemoor_media)
