# Installing like any Linux program: the launcher `piechart` on the PATH starts the desktop
# program from the data folder that holds its font; piechart-headless goes beside it.
if(TARGET piechart)
  install(TARGETS piechart RUNTIME DESTINATION ${PIECHART_PROGRAM_DESTINATION})
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/piechart-launcher.sh
          DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME piechart)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/piechart.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
if(TARGET piechart-headless)
  install(TARGETS piechart-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS psf2rk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The screen font and, beside it, the glyphs of the letters beyond its code page.
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/8x16.rk ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/8x16.glyphs
        DESTINATION ${PIECHART_DATA_DESTINATION})

# The icon is the pie cut from the program's own first picture. It is committed in docs/
# with the README's pictures, so a plain build needs no run of the program for it;
# `cmake --build build --target pictures` remakes them all.
install(FILES ${PROJECT_SOURCE_DIR}/docs/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME piechart.png)

if(TARGET piechart-headless)
  add_custom_target(pictures
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/make_pictures.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
            ${PROJECT_SOURCE_DIR}/docs
    DEPENDS piechart-headless pngcrop font
    COMMENT "Remaking docs/ pictures with piechart-headless"
    VERBATIM)
endif()

# The compiler's name and version in each program (.comment) serve no one who runs it;
# Debian's packaging takes them out, and so does installing here.
find_program(OBJCOPY objcopy)
if(OBJCOPY)
  set(installed_programs ${CMAKE_INSTALL_BINDIR}/psf2rk)
  if(TARGET piechart-headless)
    list(APPEND installed_programs ${CMAKE_INSTALL_BINDIR}/piechart-headless)
  endif()
  if(TARGET piechart)
    list(APPEND installed_programs ${PIECHART_PROGRAM_DESTINATION}/piechart)
  endif()
  install(CODE "
    foreach(program ${installed_programs})
      execute_process(COMMAND ${OBJCOPY} --remove-section=.comment
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"objcopy failed on \${program}\")
      endif()
    endforeach()")
endif()

# The manual pages, written in scdoc and turned into troff by the build; the licence
# terms and the changelog, as a Debian package carries them.
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
set(man_pages psf2rk)
if(TARGET piechart-headless)
  list(APPEND man_pages piechart-headless)
endif()
if(TARGET piechart)
  list(APPEND man_pages piechart)
endif()
set(man_outputs "")
foreach(page IN LISTS man_pages)
  set(source ${PROJECT_SOURCE_DIR}/packaging/man/${page}.1.scd)
  set(output ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "'${SCDOC}' < '${source}' | '${GZIP}' -9n > '${output}'"
    DEPENDS ${source}
    COMMENT "Making the manual page ${page}(1)"
    VERBATIM)
  list(APPEND man_outputs ${output})
endforeach()
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND sh -c "'${GZIP}' -9n < '${PROJECT_SOURCE_DIR}/packaging/changelog' > '${changelog}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(documents ALL DEPENDS ${man_outputs} ${changelog})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A .deb for Debian 12: the runtime packages the programs link against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME piechart)
set(CPACK_PACKAGE_CONTACT "piechart maintainers <maintainers@piechart.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive three-dimensional pie chart")
# One string: the lines given as separate arguments would make a CMake list, whose
# semicolons cpack writes at the start of each line of the package's description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "piechart shows a solid elliptic pie in a 640 x 480, 256-colour picture: a\n"
    "framed window with a title and a close box, a legend of percentages and the\n"
    "pie. It charts the user's own data, a CSV file of names and values or a JSON\n"
    "file, in 1 to 12 slices; without one it shows the market shares of eight\n"
    "countries in sugar production. Resting the pointer on a slice shows its\n"
    "name; a press pulls the slice out of the pie and back. Desktops offer it for\n"
    "CSV and JSON files.\n"
    "\n"
    "The package also holds piechart-headless, the same program driven by a\n"
    "script without a window, which writes PNG screenshots and animated GIFs,\n"
    "and psf2rk, which makes the program's screen font from a Linux console\n"
    "font, and the glyph file of the letters beyond it with GNU Unifont.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
