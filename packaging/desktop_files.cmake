# What the window brings to the desktop: its pages, the menu entry, the icon,
# the software-centre description and the file type *.edb that the entry
# opens (shared-mime-info; Debian's triggers update the databases).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ui/pages/ DESTINATION ${BAZI_INSTALL_DATADIR}/pages)
install(FILES ${BAZI_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BAZI_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(${BAZI_APP_ID}.metainfo.xml.in ${BAZI_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${BAZI_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(BAZI_ICON_THEME ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${BAZI_APP_ID}.svg DESTINATION ${BAZI_ICON_THEME}/scalable/apps)

# The PNG sizes of the icon, drawn from the SVG at build time.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(BAZI_ICON_PNGS)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${BAZI_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
              ${CMAKE_CURRENT_SOURCE_DIR}/${BAZI_APP_ID}.svg
      DEPENDS ${BAZI_APP_ID}.svg
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      VERBATIM)
    list(APPEND BAZI_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${BAZI_ICON_THEME}/${size}x${size}/apps)
  endforeach()
  add_custom_target(bazi_icons ALL DEPENDS ${BAZI_ICON_PNGS})
else()
  message(STATUS "rsvg-convert not found: only the SVG icon is installed")
endif()
