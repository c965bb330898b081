# bench_scene: the scene's own work per frame on the recording device, and whole scene frames on
# the OpenGL device against clear-and-present frames, with what the scene archive holds.
add_executable(bench_scene ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp)
target_link_libraries(bench_scene PRIVATE gravemoor_scene gravemoor_gfx gravemoor_gfx_gl benchmark::benchmark)
gravemoor_warnings(bench_scene)
gravemoor_link_media(bench_scene)
