# Every outside library the system uses, found once and named by an imported target,
# so a library's CMakeLists only says which of them it links.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(Boost REQUIRED)

pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(GOBJECT REQUIRED IMPORTED_TARGET gobject-2.0)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(MDB REQUIRED IMPORTED_TARGET libmdb)

# Packages without a pkg-config file.
find_library(HPDF_LIBRARY NAMES hpdf REQUIRED)
find_path(HPDF_INCLUDE_DIR hpdf.h REQUIRED)
# Headers only: the library is opened when the first PDF is made.
add_library(Kerrin::hpdf INTERFACE IMPORTED)
target_include_directories(Kerrin::hpdf INTERFACE ${HPDF_INCLUDE_DIR})

find_library(EMF2SVG_LIBRARY NAMES emf2svg REQUIRED)
find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
add_library(Kerrin::emf2svg INTERFACE IMPORTED)
target_link_libraries(Kerrin::emf2svg INTERFACE ${EMF2SVG_LIBRARY})
target_include_directories(Kerrin::emf2svg INTERFACE ${EMF2SVG_INCLUDE_DIR})

find_package(Cups REQUIRED)

# Libraries opened on first use rather than linked (io::Library) are opened by the name the
# linker would record for the library found here (its DT_SONAME), so that the file opened is
# the one whose headers the build compiled against. <PREFIX>_SONAME holds that name.
if(NOT CMAKE_OBJDUMP)
  message(FATAL_ERROR "objdump (binutils) is needed to read the libraries' recorded names")
endif()
function(kerrin_soname prefix library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library}
                  OUTPUT_VARIABLE dump ERROR_VARIABLE why RESULT_VARIABLE failed)
  string(REGEX MATCH "\n[ \t]*SONAME[ \t]+([^ \t\n]+)" found "${dump}")
  if(failed OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "${library} records no library name (SONAME): ${why}")
  endif()
  set(${prefix}_SONAME ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
# pkg-config lists a module's own library first.
foreach(prefix LIBZIP GSF RSVG MDB)
  list(GET ${prefix}_LINK_LIBRARIES 0 library)
  kerrin_soname(${prefix} ${library})
endforeach()
kerrin_soname(HPDF ${HPDF_LIBRARY})
kerrin_soname(EMF2SVG ${EMF2SVG_LIBRARY})
kerrin_soname(CUPS ${CUPS_LIBRARIES})

# Gives the source that opens libraries on first use their names, as <PREFIX>_SONAME (that
# source alone: the rest of its target compiles as before).
function(kerrin_opens source)
  foreach(prefix ${ARGN})
    set_property(SOURCE ${source} APPEND PROPERTY
                 COMPILE_DEFINITIONS ${prefix}_SONAME="${${prefix}_SONAME}")
  endforeach()
endfunction()

find_package(benchmark QUIET)

# The desktop program only: wxWidgets (GTK 3), Xlib for the screen's resolution, and GTK's own
# headers for the GUI tests that look at what wx handed to GTK.
if(KERRIN_BUILD_APP)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base net aui html richtext)
  find_package(X11 REQUIRED)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()
