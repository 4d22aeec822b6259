# Turns every file of a folder into a byte array of one C++ source, so pictures travel inside
# the executable. Run as a script:
#
#   cmake -D DIR=<folder> -D OUT=<file.cpp> -P KerrinEmbed.cmake
#
# The source defines res::detail::Entries (name without extension, bytes, size), sorted by
# name, and res::detail::EntryCount.
file(GLOB files LIST_DIRECTORIES false ${DIR}/*)
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(file ${files})
  get_filename_component(name ${file} NAME_WE)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n  " bytes "${bytes}")
  string(APPEND arrays "const unsigned char Data${index}[${size}] = {\n  ${bytes}\n};\n")
  string(APPEND entries "  {\"${name}\", Data${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.tmp
  "// Made by cmake/KerrinEmbed.cmake from ${DIR}; do not edit.\n"
  "#include <cstddef>\n\n"
  "#include \"res/resources.h\"\n\n"
  "namespace res::detail {\n\n"
  "namespace {\n${arrays}}  // namespace\n\n"
  "const Entry Entries[] = {\n${entries}};\n"
  "const std::size_t EntryCount = ${index};\n\n"
  "}  // namespace res::detail\n")
file(RENAME ${OUT}.tmp ${OUT})
