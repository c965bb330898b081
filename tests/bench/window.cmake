# bench_window_startup: the saver's start-up in a 1024x768 Xvfb window (its loading screen and its
# first scene frame, each stamped at its swap) against bench_bare_start's first frame in a window of
# the same size, pinned to 2 and then 4 cores.
find_package(Python3 COMPONENTS Interpreter)
add_custom_target(bench_window_startup
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_startup_bench.py $<TARGET_FILE:gravemoor>
          $<TARGET_FILE:bench_bare_start>
  DEPENDS gravemoor bench_bare_start USES_TERMINAL)

# bench_hosted_cpu: CPU per shown frame hosted in a 1024x768 root window, beside XScreenSaver's
# atlantis, endgame and lament (Debian's python3-xlib counts the frames through the X server's damage
# reports, hence Debian's own interpreter).
add_custom_target(bench_hosted_cpu
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/hosted_cpu_bench.py $<TARGET_FILE:gravemoor>
  DEPENDS gravemoor USES_TERMINAL)
