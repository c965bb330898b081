gravemoor_fuzz_target(fuzz_image_decode ${CMAKE_CURRENT_LIST_DIR}/fuzz_image_decode.cpp LIBS gravemoor_gfx)
