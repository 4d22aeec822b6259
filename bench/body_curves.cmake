# The curves track handlers on a large document in the main frame, under Xvfb.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
