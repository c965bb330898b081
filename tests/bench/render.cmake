# bench_render: the overlays' frame cost against a bare clear-and-present frame, offscreen.
if(TARGET gravemoor_render AND TARGET gravemoor_gfx_gl)
  add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
  target_link_libraries(bench_render PRIVATE gravemoor_render gravemoor_scene gravemoor_gfx_gl benchmark::benchmark)
  gravemoor_warnings(bench_render)
  if(TARGET gravemoor_media_files)
    gravemoor_add_resource(bench_render MediaData 452 ${GRAVEMOOR_MEDIA_DIR}/MediaData_452.rar
                           DEPENDS gravemoor_media_files)
    foreach(id IN ITEMS 478 479 480 481)
      gravemoor_add_resource(bench_render CustomData ${id} ${GRAVEMOOR_MEDIA_DIR}/CustomData_${id}.tga
                             DEPENDS gravemoor_media_files)
    endforeach()
    gravemoor_add_resource(bench_render CustomData 483 ${GRAVEMOOR_MEDIA_DIR}/CustomData_483.jpg
                           DEPENDS gravemoor_media_files)
  endif()
endif()

# bench_bare_start: the bare SDL + GL program the saver's start-up is measured against.
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(GRAVEMOOR_BENCH_EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_executable(bench_bare_start ${CMAKE_CURRENT_LIST_DIR}/bare_start.cpp)
target_link_libraries(bench_bare_start PRIVATE SDL2::SDL2 PkgConfig::GRAVEMOOR_BENCH_EPOXY)
gravemoor_warnings(bench_bare_start)

# bench_startup: the saver's start to its first frame after loading, against bench_bare_start's.
if(TARGET gravemoor)
  add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
  target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
  target_compile_definitions(bench_startup PRIVATE GRAVEMOOR_EXE="$<TARGET_FILE:gravemoor>"
                                                   GRAVEMOOR_BARE_START="$<TARGET_FILE:bench_bare_start>")
  add_dependencies(bench_startup gravemoor bench_bare_start)
  gravemoor_warnings(bench_startup)
endif()
