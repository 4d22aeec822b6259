# Precompiled headers: the outside headers that most sources of a target include (the standard
# library, Boost's pointer containers, wxWidgets, GoogleTest) are parsed once per target rather
# than once per source. Sources still include what they use; a build with -DKERRIN_PCH=OFF
# shows whether they do.
#
#   kerrin_pch(<target> <group>...)    groups: STD BOOST WX TEST GUI_TEST
#
# Only C++ sources take them: the platform layers have C files too.
option(KERRIN_PCH "Precompile the standard, Boost, wx and GoogleTest headers" ON)

set(KERRIN_PCH_STD
    algorithm cmath cstddef cstdint cstring functional limits map memory optional set stdexcept
    string string_view unordered_map utility vector)
set(KERRIN_PCH_BOOST boost/ptr_container/ptr_vector.hpp)
set(KERRIN_PCH_WX
    wx/intl.h wx/string.h wx/event.h wx/window.h wx/sizer.h wx/dialog.h wx/frame.h wx/panel.h
    wx/button.h wx/checkbox.h wx/choice.h wx/combobox.h wx/listbox.h wx/radiobox.h wx/stattext.h
    wx/statline.h wx/textctrl.h wx/menu.h wx/settings.h wx/image.h wx/dcmemory.h wx/dcclient.h
    wx/dataobj.h wx/log.h wx/wupdlock.h wx/grid.h wx/aui/auibar.h)
set(KERRIN_PCH_TEST filesystem fstream gtest/gtest.h gmock/gmock.h)
set(KERRIN_PCH_GUI_TEST wx/uiaction.h)

function(kerrin_pch target)
  if(NOT KERRIN_PCH)
    return()
  endif()
  set(headers)
  foreach(group ${ARGN})
    if(NOT DEFINED KERRIN_PCH_${group})
      message(FATAL_ERROR "kerrin_pch: no header group ${group}")
    endif()
    foreach(header ${KERRIN_PCH_${group}})
      list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:<${header}>>")
    endforeach()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# ccache and precompiled headers: the cache cannot see what a precompiled header defines or
# whether it uses __DATE__/__TIME__, and the header is always newer than the compile that
# starts right after it, so those checks are relaxed (the header's own hash is still part of
# every key). Clang must leave the time stamp out of its precompiled header to be cached.
function(kerrin_compiler_launcher)
  find_program(CCACHE_PROGRAM ccache)
  if(NOT CCACHE_PROGRAM)
    return()
  endif()
  set(launcher ${CCACHE_PROGRAM})
  if(KERRIN_PCH)
    set(launcher ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
    endif()
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
endfunction()
