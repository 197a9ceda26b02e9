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
# A stripped install (the package's) also drops the compiler's identification, which nothing reads
# at run time, as Debian's own packaging does.
find_program(OBJCOPY_PROGRAM NAMES ${CMAKE_OBJCOPY} objcopy REQUIRED)
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program keypiano swfplay swfdump)
            execute_process(COMMAND \"${OBJCOPY_PROGRAM}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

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

# ---- licence and changelog, where Debian looks for them ----
# The changelog's date in the form Debian's changelog format asks for (RFC 5322), from the one
# release date above: the weekday by Sakamoto's rule, noon UTC as the time.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date_parts
       ${KEYPIANO_RELEASE_DATE})
if(NOT date_parts)
    message(FATAL_ERROR "keypiano: KEYPIANO_RELEASE_DATE ${KEYPIANO_RELEASE_DATE} is not YYYY-MM-DD")
endif()
math(EXPR release_year "${CMAKE_MATCH_1}")
math(EXPR release_month "${CMAKE_MATCH_2}")
set(release_day_digits ${CMAKE_MATCH_3})
math(EXPR release_day "${CMAKE_MATCH_3}")
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(day_names Sun Mon Tue Wed Thu Fri Sat)
math(EXPR month_index "${release_month} - 1")
list(GET month_offsets ${month_index} month_offset)
list(GET month_names ${month_index} month_name)
set(weekday_year ${release_year})
if(release_month LESS 3)
    math(EXPR weekday_year "${release_year} - 1")
endif()
math(EXPR weekday "(${weekday_year} + ${weekday_year} / 4 - ${weekday_year} / 100 \
                    + ${weekday_year} / 400 + ${month_offset} + ${release_day}) % 7")
list(GET day_names ${weekday} day_name)
set(KEYPIANO_CHANGELOG_DATE
    "${day_name}, ${release_day_digits} ${month_name} ${release_year} 12:00:00 +0000")

set(changelog ${install_data_dir}/changelog)
configure_file(${PROJECT_SOURCE_DIR}/assets/debian/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -f -k ${changelog}
    DEPENDS ${changelog} VERBATIM)
list(APPEND install_data_files ${changelog}.gz)
install(FILES ${changelog}.gz ${PROJECT_SOURCE_DIR}/assets/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(install_data ALL DEPENDS ${install_data_files})

if(KEYPIANO_TESTS)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${PROJECT_BINARY_DIR}/tests/install)
endif()
