# The document printout.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
