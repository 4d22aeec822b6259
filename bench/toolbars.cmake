# The main tool bars' rebinding and the curve scale box's typing.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
