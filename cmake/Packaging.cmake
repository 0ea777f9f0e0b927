# Installation beyond the programs and the data, and the Debian package
# (`cmake --build BUILD --target package`; tools/setup.sh's kelvano_build_package makes the
# stripped release build for it): desktop entry, icons, MIME types, AppStream metadata, man
# pages made from the help texts, the copyright file and the Debian changelog.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/kelvano)

set(KELVANO_APP_ID "example.ardentis.Kelvano")
# The date of the release that the project's version names.
set(KELVANO_RELEASE_DATE "2027-01-03")
set(KELVANO_RELEASE_DATE_RFC2822 "Sun, 03 Jan 2027 12:00:00 +0000")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelvano maintainers <kelvano@ardentis.example>")

set(packaging_src ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out})

configure_file(${packaging_src}/kelvano.desktop.in ${packaging_out}/${KELVANO_APP_ID}.desktop @ONLY)
configure_file(${packaging_src}/kelvano.metainfo.xml.in
  ${packaging_out}/${KELVANO_APP_ID}.metainfo.xml @ONLY)
set(KELVANO_DEBIAN_RELEASE 1)
set(KELVANO_DEBIAN_VERSION ${PROJECT_VERSION}-${KELVANO_DEBIAN_RELEASE})
configure_file(${packaging_src}/changelog.in ${packaging_out}/changelog.Debian @ONLY)

install(FILES ${packaging_out}/${KELVANO_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${KELVANO_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_src}/kelvano-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KELVANO_APP_ID}.xml)
install(FILES ${packaging_src}/kelvano.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KELVANO_APP_ID}.svg)
install(FILES ${packaging_src}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging_src}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelvano)

# The PNG icons, rendered from the SVG (Debian librsvg2-bin).
find_program(KELVANO_RSVG_CONVERT rsvg-convert)
set(generated_files)
if(KELVANO_RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${packaging_out}/icons/${size}/${KELVANO_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}
      COMMAND ${KELVANO_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${packaging_src}/kelvano.svg
      DEPENDS ${packaging_src}/kelvano.svg VERBATIM)
    list(APPEND generated_files ${png})
    install(FILES ${png}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: the PNG icons are left out (Debian librsvg2-bin)")
endif()

# The man pages, from the programs' --help at build time.
function(kelvano_man_page target summary see_also)
  set(page ${packaging_out}/man/${target}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target}
      -DSUMMARY=${summary} -DVERSION=${PROJECT_VERSION} -DDATE=${KELVANO_RELEASE_DATE}
      -DSEE_ALSO=${see_also} -DOUTPUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(generated_files ${generated_files} ${page} PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${packaging_out}/man)
kelvano_man_page(kelvano "survey reports from the raw files of GNSS survey controllers"
  "kelvano-gui (1)")
if(TARGET kelvano-gui)
  kelvano_man_page(kelvano-gui "desktop program for the survey reports of GNSS raw files"
    "kelvano (1)")
endif()

# The Debian changelog, compressed without a time stamp.
set(changelog ${packaging_out}/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nkf ${packaging_out}/changelog.Debian
  DEPENDS ${packaging_out}/changelog.Debian VERBATIM)
list(APPEND generated_files ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Made by every plain build (they take a second); the sanitizer trees are never installed.
if(KELVANO_SANITIZE)
  add_custom_target(kelvano_packaging_files DEPENDS ${generated_files})
else()
  add_custom_target(kelvano_packaging_files ALL DEPENDS ${generated_files})
endif()

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvano)
set(CPACK_PACKAGE_VENDOR Ardentis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "survey reports from the raw files of GNSS controllers")
# The extended description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Kelvano turns the raw file of a GNSS (RTK/RTN) survey controller into the
survey report that mapping offices accept: fixed-column text or HTML built
from editable templates. It reads SurvCE/TDS RW5 (and its FieldGenius and
SurvX variants), Landstar/SurvX CSV and TXT, X-Pad RAW, Egstar DAT, Trimble
JobXML and LandXML, and exports coordinates, base stations, GNSS vectors and
KML.

The package holds the kelvano command and the kelvano-gui desktop program.")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KELVANO_DEBIAN_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs in the interface language: translations Qt loads from its folder at run time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_STRIP_FILES ON)
# A Debian package installs under /usr whatever prefix the build tree was configured with (the
# programs find their data and library relative to their own folder).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
include(CPack)
