# Install rules and the Debian package. The layout is fixed (bin/ beside share/) rather than taken
# from GNUInstallDirs, because the game finds its data at <exe>/../share/edgefall: a libdir-style
# bin directory elsewhere would break that lookup.

set(EDGEFALL_APP_ID "io.github.edgefall.Edgefall" CACHE STRING "Reverse-DNS application id")
# Bumped together with project(VERSION): the date the metainfo gives this version.
set(EDGEFALL_RELEASE_DATE "2026-12-24")
set(EDGEFALL_MAINTAINER "Edgefall developers <edgefall@users.noreply.github.com>")

set(EDGEFALL_SHARE share/edgefall)
set(EDGEFALL_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(EDGEFALL_GENERATED ${CMAKE_BINARY_DIR}/packaging)

if(TARGET edgefall)
  install(TARGETS edgefall RUNTIME DESTINATION bin)
endif()

# What the game reads at run time, and nothing else: the tables, lists and localization, the art
# and the sounds. The folders' READMEs are for the people who make them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${EDGEFALL_SHARE}/content
        FILES_MATCHING PATTERN "*.json" PATTERN "*.txt")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${EDGEFALL_SHARE}/assets
        FILES_MATCHING PATTERN "*.svg" PATTERN "*.png" PATTERN "*.wav" PATTERN "*.ogg")

# The terms and privacy pages go beside the game as well as under share/doc: minimal and container
# installs drop /usr/share/doc (dpkg path-exclude), and the settings screen opens the local copy.
file(GLOB EDGEFALL_DOCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.html)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${EDGEFALL_DOCS} DESTINATION share/doc/edgefall)
if(EDGEFALL_DOCS)
  install(FILES ${EDGEFALL_DOCS} DESTINATION ${EDGEFALL_SHARE}/docs)
endif()

configure_file(${EDGEFALL_PACKAGING}/edgefall.desktop.in ${EDGEFALL_GENERATED}/${EDGEFALL_APP_ID}.desktop @ONLY)
configure_file(${EDGEFALL_PACKAGING}/edgefall.metainfo.xml.in
               ${EDGEFALL_GENERATED}/${EDGEFALL_APP_ID}.metainfo.xml @ONLY)
configure_file(${EDGEFALL_PACKAGING}/edgefall.6.in ${EDGEFALL_GENERATED}/edgefall.6 @ONLY)
# The changelog's date is the release date in the form Debian writes it.
execute_process(COMMAND date -u -R -d "${EDGEFALL_RELEASE_DATE} 12:00" OUTPUT_VARIABLE EDGEFALL_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_rc)
if(NOT date_rc EQUAL 0)
  message(FATAL_ERROR "date could not read the release date ${EDGEFALL_RELEASE_DATE}")
endif()
configure_file(${EDGEFALL_PACKAGING}/changelog.in ${EDGEFALL_GENERATED}/changelog @ONLY)
configure_file(${EDGEFALL_PACKAGING}/copyright.in ${EDGEFALL_GENERATED}/copyright @ONLY)
install(FILES ${EDGEFALL_GENERATED}/changelog ${EDGEFALL_GENERATED}/copyright DESTINATION share/doc/edgefall)
install(FILES ${EDGEFALL_GENERATED}/${EDGEFALL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${EDGEFALL_GENERATED}/${EDGEFALL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${EDGEFALL_GENERATED}/edgefall.6 DESTINATION share/man/man6)

# The icon: the SVG as drawn, and the fixed sizes desktops without SVG support look for.
set(EDGEFALL_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/icon/edgefall.svg)
install(FILES ${EDGEFALL_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps RENAME ${EDGEFALL_APP_ID}.svg)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icon_pngs "")
  foreach(size 16 32 48 64 128 256)
    set(png ${EDGEFALL_GENERATED}/icons/${size}x${size}/apps/${EDGEFALL_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${EDGEFALL_GENERATED}/icons/${size}x${size}/apps
                       COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${EDGEFALL_ICON_SVG}
                       DEPENDS ${EDGEFALL_ICON_SVG} VERBATIM)
    list(APPEND icon_pngs ${png})
  endforeach()
  add_custom_target(edgefall_icons ALL DEPENDS ${icon_pngs})
  # Built with the game, so an install after `--target edgefall` has them.
  if(TARGET edgefall)
    add_dependencies(edgefall edgefall_icons)
  endif()
  install(DIRECTORY ${EDGEFALL_GENERATED}/icons/ DESTINATION share/icons/hicolor
          FILES_MATCHING PATTERN "*.png")
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

set(CPACK_PACKAGE_NAME edgefall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Edgefall developers")
set(CPACK_PACKAGE_CONTACT ${EDGEFALL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle sword-fighting game for a portrait screen")
set(CPACK_PACKAGE_HOMEPAGE_URL ${EDGEFALL_HOMEPAGE})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${EDGEFALL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${EDGEFALL_HOMEPAGE})
# The summary above is the synopsis line; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Swords strike waves of enemies on their own; tap the field to repair worn
swords, strike with the touch sword and charge the fever gauge. Forge
permanent upgrades, level up and promote the swords of the armory, collect
every sword and monster in the book, and take on the dungeon.

The game plays in English and Korean and keeps its save under
~/.local/share/edgefall.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is drawn in NanumGothic, found through fontconfig by name at run time: no library links
# to it, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${EDGEFALL_PACKAGING}/compress-docs.cmake)
include(CPack)

if(EDGEFALL_TESTS AND TARGET edgefall)
  add_test(NAME package COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/run.sh ${CMAKE_BINARY_DIR}
                                ${CMAKE_SOURCE_DIR})
  set_tests_properties(package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
