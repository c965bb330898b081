# bench_effects: the seven emitters' update and buffer fill, and the frame cost of the fog and smoke.
if(TARGET gravemoor_effects AND TARGET gravemoor_gfx_gl)
  add_executable(bench_effects ${CMAKE_CURRENT_LIST_DIR}/effects_bench.cpp)
  target_link_libraries(bench_effects PRIVATE gravemoor_effects gravemoor_gfx_gl benchmark::benchmark)
  gravemoor_warnings(bench_effects)
  if(TARGET gravemoor_media_files)
    gravemoor_add_resource(bench_effects MediaData 453 ${GRAVEMOOR_MEDIA_DIR}/MediaData_453.rar
                           DEPENDS gravemoor_media_files)
  endif()
endif()
