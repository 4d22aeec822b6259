# The graphics track's hover and vertex release in the document editor under Xvfb.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
