# Lays out the quick-start manual's HTML: the pages PAGES of the help folder HELP_DIR, in that
# order, one after another in the file OUT, each from a new page. Pictures are referred to
# from OUT's folder (the pages refer to them from their own folders) and links become
# plain text, since the pages they lead to are not in the manual.
#   cmake -D HELP_DIR=<dir> -D "PAGES=a.html;b/c.html" -D OUT=<file> -P KerrinManual.cmake
# MuPDF reads a picture's path relative to the HTML file, even a full one.
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(RELATIVE_PATH shots "${out_dir}" "${HELP_DIR}/screenshots")
set(body "")
set(first TRUE)
foreach(page IN LISTS PAGES)
  file(READ "${HELP_DIR}/${page}" html)
  string(REGEX REPLACE ".*<body>" "" html "${html}")
  string(REGEX REPLACE "<hr>[ \t\r\n]*<p><a href=\"[^\"]*index.html\">Contents</a></p>.*" "" html
                       "${html}")
  string(REGEX REPLACE "src=\"(\\.\\./)*screenshots/" "src=\"${shots}/" html "${html}")
  string(REGEX REPLACE "<a href=\"[^\"]*\">" "" html "${html}")
  string(REPLACE "</a>" "" html "${html}")
  if(first)
    string(APPEND body "<div>\n${html}</div>\n")
    set(first FALSE)
  else()
    string(APPEND body "<div style=\"page-break-before: always\">\n${html}</div>\n")
  endif()
endforeach()
file(WRITE "${OUT}" "<html>
<head>
<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">
<title>Kerrin 2 quick start</title>
</head>
<body>
${body}</body>
</html>
")
