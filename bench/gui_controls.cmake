# The program's controls: they need the desktop program's library and a display (run under
# scripts/on-xvfb.sh).
if(TARGET kerrin2_app)
  target_link_libraries(bench_gui_controls PRIVATE kerrin2_app)
  target_include_directories(bench_gui_controls PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(bench_gui_controls PRIVATE ${wxWidgets_DEFINITIONS})
  target_compile_options(bench_gui_controls PRIVATE ${wxWidgets_CXX_FLAGS})
else()
  set_target_properties(bench_gui_controls PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
