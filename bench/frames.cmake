# The frames of long logs in the main frame, under Xvfb.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
