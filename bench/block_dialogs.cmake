# The block property dialogs of the program.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
