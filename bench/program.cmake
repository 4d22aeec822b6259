# A benchmark of the program's own code: it needs the program's static library and a screen
# (run under scripts/on-xvfb.sh). Included with bench_name set by bench/CMakeLists.txt.
if(TARGET kerrin2_app)
  include(${wxWidgets_USE_FILE})
  target_link_libraries(bench_${bench_name} PRIVATE kerrin2_app)
else()
  set_target_properties(bench_${bench_name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
