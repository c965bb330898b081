# bench_cast: skinning the whole cast for one frame as the scene has it, loading it from archive 453.
add_executable(bench_cast ${CMAKE_CURRENT_LIST_DIR}/cast_bench.cpp)
target_link_libraries(bench_cast PRIVATE gravemoor_model gravemoor_creatures gravemoor_gfx_gl gravemoor_packer
                      benchmark::benchmark)
target_include_directories(bench_cast PRIVATE ${CMAKE_SOURCE_DIR}/tools/archive)
target_compile_definitions(bench_cast PRIVATE GRAVEMOOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
gravemoor_warnings(bench_cast)
