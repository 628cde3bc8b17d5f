# Installing Tarifwacht as a desktop program: the executable, its desktop entry, icons,
# metainfo, manual page, and the data folder share/tarifwacht with help pages and chimes.
# The program finds that folder relative to its own place, so a tree installed under any
# prefix, or into a DESTDIR, works as it lies.

set(TW_DESKTOP_FILE ${CMAKE_SOURCE_DIR}/data/${TW_APP_ID}.desktop)
set(TW_ICON_SVG ${CMAKE_SOURCE_DIR}/src/ui/resources/app.svg)

install(TARGETS tarifwacht RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tarifwacht_sound LIBRARY DESTINATION ${TW_INSTALL_MODULE_DIR})
install(FILES ${TW_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${CMAKE_SOURCE_DIR}/data/${TW_APP_ID}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/data/${TW_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${TW_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${TW_ICON_SVG} RENAME ${TW_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Bitmap sizes for panels and menus that do not scale the SVG, drawn by Qt's own renderer.
add_executable(render_icon ${CMAKE_SOURCE_DIR}/tools/render_icon.cpp)
target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg)
set(TW_ICON_PNGS)
foreach(size 16 22 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${TW_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND render_icon ${TW_ICON_SVG} ${png} ${size}
        DEPENDS render_icon ${TW_ICON_SVG}
        VERBATIM)
    list(APPEND TW_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${TW_ICON_PNGS})

# The manual page and the changelog go in compressed, as the distribution wants them; -n keeps
# the time and name out, so that the same source gives the same bytes.
set(TW_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarifwacht)
file(STRINGS ${CMAKE_SOURCE_DIR}/data/debian/changelog TW_CHANGELOG_TOP LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/data/debian/changelog)
if(NOT TW_CHANGELOG_TOP MATCHES "^tarifwacht \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "data/debian/changelog has no entry for ${PROJECT_VERSION} at its top")
endif()
set(TW_COMPRESSED)
foreach(pair "data/tarifwacht.1|tarifwacht.1.gz" "data/debian/changelog|changelog.gz")
    string(REPLACE "|" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 target)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/${target}
        COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/${source}
                -DOUT=${CMAKE_BINARY_DIR}/data/${target} -P ${CMAKE_SOURCE_DIR}/cmake/Gzip.cmake
        DEPENDS ${CMAKE_SOURCE_DIR}/${source} ${CMAKE_SOURCE_DIR}/cmake/Gzip.cmake
        VERBATIM)
    list(APPEND TW_COMPRESSED ${CMAKE_BINARY_DIR}/data/${target})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${TW_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/data/tarifwacht.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/data/changelog.gz ${CMAKE_SOURCE_DIR}/data/debian/copyright
    DESTINATION ${TW_DOC_DIR})

# The folders below arrive with their features; until then there is nothing to install.
set(TW_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tarifwacht)
if(EXISTS ${CMAKE_SOURCE_DIR}/help)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${TW_INSTALL_DATA_DIR}/hilfe
        FILES_MATCHING PATTERN "*.html" PATTERN "*.htm" PATTERN "*.css" PATTERN "*.png"
                       PATTERN "*.svg" PATTERN "*.jpg")
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/sounds)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/sounds/ DESTINATION ${TW_INSTALL_DATA_DIR}/klaenge
        FILES_MATCHING PATTERN "*.wav")
endif()
