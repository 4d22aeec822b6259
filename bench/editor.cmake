# The document editor's frames under Xvfb.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
