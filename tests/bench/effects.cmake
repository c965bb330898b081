# bench_effects: the seven emitters' update and buffer fill, and the frame cost of the fog and smoke.
add_executable(bench_effects ${CMAKE_CURRENT_LIST_DIR}/effects_bench.cpp)
target_link_libraries(bench_effects PRIVATE gravemoor_effects gravemoor_gfx_gl benchmark::benchmark)
gravemoor_warnings(bench_effects)
gravemoor_link_media(bench_effects SET scene)
