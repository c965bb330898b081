# bench_scene: whole scene frames on the OpenGL device against a bare SDL + GL program's
# clear-and-swap frames (bench_bare_frames), then the scene's own work per frame on the recording
# device and scene frames against the device's own clear-and-present frames, with what the scene
# archive holds.
add_executable(bench_scene ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp)
target_link_libraries(bench_scene PRIVATE gravemoor_scene gravemoor_gfx gravemoor_gfx_gl benchmark::benchmark)
target_compile_definitions(bench_scene PRIVATE GRAVEMOOR_BARE_FRAMES="$<TARGET_FILE:bench_bare_frames>")
add_dependencies(bench_scene bench_bare_frames)
gravemoor_warnings(bench_scene)
gravemoor_link_media(bench_scene)
