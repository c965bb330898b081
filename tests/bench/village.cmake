# bench_village: loading the shipped environment: its mesh, its pictures and its light maps apart.
if(TARGET gravemoor_gfx_gl AND TARGET gravemoor_village)
  add_executable(bench_village ${CMAKE_CURRENT_LIST_DIR}/village_bench.cpp)
  target_link_libraries(bench_village PRIVATE gravemoor_model gravemoor_gfx_gl benchmark::benchmark)
  target_compile_definitions(bench_village PRIVATE GRAVEMOOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(bench_village gravemoor_media_files)
  gravemoor_warnings(bench_village)
endif()
