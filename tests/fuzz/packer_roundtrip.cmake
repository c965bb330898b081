gravemoor_fuzz_target(fuzz_packer_roundtrip ${CMAKE_CURRENT_LIST_DIR}/fuzz_packer_roundtrip.cpp
                      LIBS gravemoor_packer gravemoor_media)
