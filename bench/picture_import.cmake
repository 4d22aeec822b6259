# The picture import command: the program's static library and a screen (run under
# scripts/on-xvfb.sh).
if(TARGET kerrin2_app)
  include(${wxWidgets_USE_FILE})
  target_link_libraries(bench_picture_import PRIVATE kerrin2_app)
else()
  set_target_properties(bench_picture_import PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
