# The import commands of the program: they need its static library and a screen (run under
# scripts/on-xvfb.sh).
if(TARGET kerrin2_app)
  include(${wxWidgets_USE_FILE})
  target_link_libraries(bench_las_import PRIVATE kerrin2_app)
else()
  set_target_properties(bench_las_import PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
