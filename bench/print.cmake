# The document printout: it needs the desktop program's library and a display (run under
# scripts/on-xvfb.sh).
if(TARGET kerrin2_app)
  target_link_libraries(bench_print PRIVATE kerrin2_app)
  target_include_directories(bench_print PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(bench_print PRIVATE ${wxWidgets_DEFINITIONS})
  target_compile_options(bench_print PRIVATE ${wxWidgets_CXX_FLAGS})
else()
  set_target_properties(bench_print PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
