# The glyph library list's rebuild after a document change.
include(${CMAKE_CURRENT_LIST_DIR}/program.cmake)
