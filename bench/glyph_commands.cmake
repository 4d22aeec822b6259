# The glyph commands live in the program's static library; no screen is needed.
if(TARGET kerrin2_app)
  include(${wxWidgets_USE_FILE})
  target_link_libraries(bench_glyph_commands PRIVATE kerrin2_app)
else()
  set_target_properties(bench_glyph_commands PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
