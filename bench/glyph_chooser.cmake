# The glyph chooser of the rock dialogs.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
