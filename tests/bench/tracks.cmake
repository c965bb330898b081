# bench_tracks: one frame of the shared cursor's work (sixteen flyers and the camera), and
# loading a track file the size of the shipped one.
add_executable(bench_tracks ${CMAKE_CURRENT_LIST_DIR}/tracks_bench.cpp)
target_link_libraries(bench_tracks PRIVATE gravemoor_scene_tracks benchmark::benchmark)
gravemoor_warnings(bench_tracks)
