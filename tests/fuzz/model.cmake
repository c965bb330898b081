gravemoor_fuzz_target(fuzz_model_emd ${CMAKE_CURRENT_LIST_DIR}/fuzz_model_emd.cpp LIBS gravemoor_model gravemoor_gfx)
target_include_directories(fuzz_model_emd PRIVATE ${CMAKE_CURRENT_LIST_DIR})
gravemoor_fuzz_target(fuzz_model_esa ${CMAKE_CURRENT_LIST_DIR}/fuzz_model_esa.cpp
                      LIBS gravemoor_model gravemoor_gfx gravemoor_modelkit)
target_include_directories(fuzz_model_esa PRIVATE ${CMAKE_CURRENT_LIST_DIR})
