# bench_power: CPU per second of the real saver on mains and on battery (a fake power-supply folder).
find_package(Python3 COMPONENTS Interpreter)
add_custom_target(bench_power
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/power_bench.py $<TARGET_FILE:gravemoor>
  DEPENDS gravemoor USES_TERMINAL)
