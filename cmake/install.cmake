# Installing like any Linux program: the launcher `piechart` on the PATH starts the desktop
# program from the data folder that holds its font; piechart-headless goes beside it.
if(TARGET piechart)
  install(TARGETS piechart RUNTIME DESTINATION ${PIECHART_PROGRAM_DESTINATION})
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/piechart-launcher.sh
          DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME piechart)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/piechart.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
install(TARGETS piechart-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/8x16.rk DESTINATION ${PIECHART_DATA_DESTINATION})

# The icon is the pie cut from the program's own first picture. It is committed in docs/
# with the README's pictures, so a plain build needs no run of the program for it;
# `cmake --build build --target pictures` remakes them all.
install(FILES ${PROJECT_SOURCE_DIR}/docs/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME piechart.png)

add_custom_target(pictures
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make_pictures.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
          ${PROJECT_SOURCE_DIR}/docs
  DEPENDS piechart-headless pngcrop font
  COMMENT "Remaking docs/ pictures with piechart-headless"
  VERBATIM)

# A .deb for Debian 12: the runtime packages the programs link against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME piechart)
set(CPACK_PACKAGE_CONTACT "piechart maintainers <maintainers@piechart.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Interactive three-dimensional pie chart")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
