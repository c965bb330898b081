add_executable(sound_bench ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
target_link_libraries(sound_bench PRIVATE gravemoor_audio gravemoor_sound_assets benchmark::benchmark)
gravemoor_warnings(sound_bench)
