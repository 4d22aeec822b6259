# The LAS import command of the program, as whole processes.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
