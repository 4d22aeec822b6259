# The installed program (`cmake --install <build> --prefix <P>`): <P>/bin/kerrin2, its
# libraries in <P>/lib/kerrin2, and its program folder <P>/share/kerrin2 (help, examples,
# default options), which the program finds from the executable's place; besides them the
# desktop entry, the icon in the hicolor theme and the shared-mime-info type of krx files.
include(GNUInstallDirs)
set(KERRIN_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/kerrin2)
set(KERRIN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kerrin2)
# The build tree's program folder, beside the executable.
set(program_folder ${PROJECT_BINARY_DIR}/app)

file(RELATIVE_PATH libs_from_bin /${CMAKE_INSTALL_BINDIR} /${KERRIN_INSTALL_LIBDIR})
set_target_properties(kerrin2 PROPERTIES INSTALL_RPATH "$ORIGIN/${libs_from_bin}")
set_target_properties(krb gx tbx io PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS kerrin2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS krb gx tbx io LIBRARY DESTINATION ${KERRIN_INSTALL_LIBDIR})

install(FILES ${program_folder}/help/help.htb ${program_folder}/help/user_manual.pdf
        DESTINATION ${KERRIN_INSTALL_DATADIR}/help)
install(DIRECTORY ${program_folder}/examples/ DESTINATION ${KERRIN_INSTALL_DATADIR}/examples)
install(DIRECTORY ${program_folder}/options/ DESTINATION ${KERRIN_INSTALL_DATADIR}/options)

set(res ${PROJECT_SOURCE_DIR}/app/res)
install(FILES ${program_folder}/pictures/svg/ICON_KERRIN2.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME kerrin2.svg)
install(FILES ${program_folder}/pictures/png/ICON_KERRIN2.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME kerrin2.png)
install(FILES ${res}/kerrin2-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME kerrin2.xml)
# The entry starts the executable by its full path, which is known only when installing (the
# prefix may be given then); a path inside DESTDIR is a staging place, not where it runs.
install(CODE "
  get_filename_component(prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  set(KERRIN_EXECUTABLE \"\${prefix}/${CMAKE_INSTALL_BINDIR}/kerrin2\")
  set(entry \"\$ENV{DESTDIR}\${prefix}/${CMAKE_INSTALL_DATADIR}/applications/kerrin2.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${res}/kerrin2.desktop.in\" \"\${entry}\" @ONLY)
  # A direct install updates the desktop's caches of file types and entries, as a package's
  # scripts would; a staged one (DESTDIR) leaves that to the package.
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    if(update_mime)
      execute_process(COMMAND \${update_mime} \"\${prefix}/${CMAKE_INSTALL_DATADIR}/mime\")
    endif()
    if(update_desktop)
      execute_process(COMMAND \${update_desktop} \"\${prefix}/${CMAKE_INSTALL_DATADIR}/applications\")
    endif()
  endif()
")
