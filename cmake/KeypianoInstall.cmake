# Install rules: the programs, the menu entry, the icons, the AppStream metainfo and the manual
# pages, each where desktops and package managers look for it (GNU install folders).
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS Svg)
find_program(GZIP_PROGRAM gzip REQUIRED)

# The menu entry, the metainfo and the window all name the program by this id.
set(KEYPIANO_APP_ID org.example.keypiano)
# The date of the release that PROJECT_VERSION names: change the two together.
set(KEYPIANO_RELEASE_DATE 2026-12-12)
set(KEYPIANO_ICON_NAME keypiano)
set(KEYPIANO_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS keypiano swfplay swfdump RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(install_data_dir ${PROJECT_BINARY_DIR}/install-data)
set(install_data_files)

# ---- menu entry and metainfo ----
set(desktop_dir ${PROJECT_SOURCE_DIR}/assets/desktop)
install(FILES ${desktop_dir}/${KEYPIANO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${desktop_dir}/${KEYPIANO_APP_ID}.metainfo.xml.in
               ${install_data_dir}/${KEYPIANO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${install_data_dir}/${KEYPIANO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# ---- icons: the SVG as drawn, fixed sizes rendered from it ----
set(icon_svg ${PROJECT_SOURCE_DIR}/assets/icons/${KEYPIANO_ICON_NAME}.svg)
add_executable(render_icon ${PROJECT_SOURCE_DIR}/assets/icons/render_icon.cpp)
target_link_libraries(render_icon PRIVATE Qt6::Svg Qt6::Gui)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${KEYPIANO_ICON_SIZES})
    set(png ${install_data_dir}/icons/${size}x${size}/${KEYPIANO_ICON_NAME}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${install_data_dir}/icons/${size}x${size}
        COMMAND render_icon ${icon_svg} ${size} ${png}
        DEPENDS render_icon ${icon_svg} VERBATIM)
    list(APPEND install_data_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# ---- manual pages, compressed without a time stamp so that builds are reproducible ----
foreach(page keypiano swfplay swfdump)
    set(roff ${install_data_dir}/man/${page}.1)
    configure_file(${PROJECT_SOURCE_DIR}/assets/man/${page}.1.in ${roff} @ONLY)
    add_custom_command(OUTPUT ${roff}.gz
        COMMAND ${GZIP_PROGRAM} -9 -n -f -k ${roff}
        DEPENDS ${roff} VERBATIM)
    list(APPEND install_data_files ${roff}.gz)
    install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

add_custom_target(install_data ALL DEPENDS ${install_data_files})

if(KEYPIANO_TESTS)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${PROJECT_BINARY_DIR}/tests/install)
endif()
