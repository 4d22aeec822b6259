# Benchmarks of the program's windows: they need the desktop program's library and a display
# (run under scripts/on-xvfb.sh); without the program they are not built by default.
function(kerrin_gui_bench target)
  if(TARGET kerrin2_app)
    target_link_libraries(${target} PRIVATE kerrin2_app)
    target_include_directories(${target} SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(${target} PRIVATE ${wxWidgets_DEFINITIONS})
    target_compile_options(${target} PRIVATE ${wxWidgets_CXX_FLAGS})
  else()
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()
