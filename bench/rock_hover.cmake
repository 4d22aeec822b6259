# Hover over a rock column in Data mode: the selector and the rock makers.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
