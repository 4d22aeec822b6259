# The values import of the program's table import dialog.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
