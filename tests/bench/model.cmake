# bench_model: skinning the crow and a 20 000-vertex mesh, loading the crow from the scene archive.
add_executable(bench_model ${CMAKE_CURRENT_LIST_DIR}/model_bench.cpp)
target_link_libraries(bench_model PRIVATE gravemoor_model gravemoor_creatures gravemoor_gfx_gl gravemoor_packer
                      benchmark::benchmark)
target_include_directories(bench_model PRIVATE ${CMAKE_SOURCE_DIR}/tools/archive)
target_compile_definitions(bench_model PRIVATE GRAVEMOOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
gravemoor_warnings(bench_model)
