# bench_settings: reading a settings file of 1 MiB, the most the reader takes.
add_executable(bench_settings ${CMAKE_CURRENT_LIST_DIR}/settings_bench.cpp)
target_link_libraries(bench_settings PRIVATE gravemoor_app benchmark::benchmark)
gravemoor_warnings(bench_settings)
