# bench_archive: extracting one big entry of our own packer's archive against zlib's inflate.
find_package(ZLIB REQUIRED)
add_executable(bench_archive ${CMAKE_CURRENT_LIST_DIR}/archive_bench.cpp)
target_link_libraries(bench_archive PRIVATE gravemoor_media gravemoor_packer benchmark::benchmark ZLIB::ZLIB)
target_compile_definitions(bench_archive PRIVATE GRAVEMOOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gravemoor_warnings(bench_archive)
