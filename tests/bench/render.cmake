# bench_render: the overlays' frame cost against a bare clear-and-present frame, offscreen.
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(bench_render PRIVATE gravemoor_render gravemoor_scene gravemoor_gfx_gl benchmark::benchmark)
gravemoor_warnings(bench_render)
gravemoor_link_media(bench_render SET loading)

# bench_bare_start: the bare SDL + GL program the saver's start-up is measured against.
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(GRAVEMOOR_BENCH_EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_executable(bench_bare_start ${CMAKE_CURRENT_LIST_DIR}/bare_start.cpp)
target_link_libraries(bench_bare_start PRIVATE SDL2::SDL2 PkgConfig::GRAVEMOOR_BENCH_EPOXY)
gravemoor_warnings(bench_bare_start)

# bench_startup: the saver's start to its first frame after loading, against bench_bare_start's.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
target_compile_definitions(bench_startup PRIVATE GRAVEMOOR_EXE="$<TARGET_FILE:gravemoor>"
                                                 GRAVEMOOR_BARE_START="$<TARGET_FILE:bench_bare_start>")
add_dependencies(bench_startup gravemoor bench_bare_start)
gravemoor_warnings(bench_startup)

# bench_bare_frames: the bare SDL + GL clear-swap-finish frame the scene's frame is measured against.
add_executable(bench_bare_frames ${CMAKE_CURRENT_LIST_DIR}/bare_frames.cpp)
target_link_libraries(bench_bare_frames PRIVATE SDL2::SDL2 PkgConfig::GRAVEMOOR_BENCH_EPOXY)
gravemoor_warnings(bench_bare_frames)
