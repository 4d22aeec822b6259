# The table import dialog of the program.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
