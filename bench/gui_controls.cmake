# The program's controls.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
