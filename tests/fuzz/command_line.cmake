gravemoor_fuzz_target(fuzz_command_line ${CMAKE_CURRENT_LIST_DIR}/fuzz_command_line.cpp LIBS gravemoor_app)
