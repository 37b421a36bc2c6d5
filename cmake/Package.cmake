# The Debian package (scripts/package.sh): what `cmake --install` puts in place, under /usr,
# with its dependencies computed from the binaries by dpkg-shlibdeps.
set(KVT_MAINTAINER "KVT NB-IoT maintainers <maintainers@users.noreply.c-seed-3025f8b5.example>")

# The copyright and a changelog of the release, where Debian keeps them for every package.
set(KVT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kvt-nbiot-config)
# The release's own date, not the build's, so that the package comes out the same every time.
execute_process(COMMAND date -u -R -d "${KVT_RELEASE_DATE} 00:00:00"
                OUTPUT_VARIABLE KVT_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/data/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/debian/changelog)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz ${CMAKE_SOURCE_DIR}/data/debian/copyright
        DESTINATION ${KVT_DOC_DIR})
# The README and the documents beside it as the repository holds them, so that their links (the
# guide's pictures, json.md's schemas) lead where they point.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${KVT_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/guide.md ${CMAKE_SOURCE_DIR}/docs/json.md
        DESTINATION ${KVT_DOC_DIR}/docs)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/json ${CMAKE_SOURCE_DIR}/docs/pictures
        DESTINATION ${KVT_DOC_DIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvt-nbiot-config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KVT_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for KVT NB-IoT modules")
# CPack puts the summary above it as the synopsis line.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Reads and writes the configuration of KVT NB-IoT modules, battery-powered\n"
    "pulse counters fitted to water meters, over a serial port or optical probe;\n"
    "shows their status, reads and clears their archives, keeps configurations\n"
    "as files, exports reports and records every operation in a service journal.\n"
    "A command line drives the same operations from scripts, and a module\n"
    "simulator stands in for a module.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads these plugins at run time, so no binary names them: the platform plugins for the
# window, the SQLite driver for the journal; PostgreSQL and Qt's own translations are optional.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package takes what the build of the program made; it needs not the tests built first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
