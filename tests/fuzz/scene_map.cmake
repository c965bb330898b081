gravemoor_fuzz_target(fuzz_scene_map ${CMAKE_CURRENT_LIST_DIR}/fuzz_scene_map.cpp LIBS gravemoor_scene gravemoor_gfx)
target_include_directories(fuzz_scene_map PRIVATE ${CMAKE_CURRENT_LIST_DIR})
