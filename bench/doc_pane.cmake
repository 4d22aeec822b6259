# The structure pane's update after an edit.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
