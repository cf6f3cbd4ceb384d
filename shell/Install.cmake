# Installing the program, included by shell/CMakeLists.txt.
#
# The layout is fixed rather than taken from GNUInstallDirs: the program looks for its
# help pages at <program folder>/../share/zezavo/help/html, so bin/ and share/ must stay
# siblings under the prefix.
# Component "zezavo" is the program alone: `cmake --install <build> --component zezavo`.
install(TARGETS zezavo RUNTIME DESTINATION bin COMPONENT zezavo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/html DESTINATION share/zezavo/help COMPONENT zezavo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zezavo.desktop DESTINATION share/applications COMPONENT zezavo)
# The licence: the Debian copyright file where Debian looks for it.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/zezavo COMPONENT zezavo)
foreach(size 64 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/pictures/zezavo-${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zezavo.png COMPONENT zezavo)
endforeach()

# `cpack` in the build folder makes one Debian package of all the project installs, the
# command-line tools included.
set(ZEZAVO_PACKAGE_MAINTAINER "VEMO Zerivavi Rozezor authors <maintainer@example.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zezavo)
set(CPACK_PACKAGE_VENDOR "VEMO Zerivavi Rozezor authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vacuum tube data with parametric search")
# One string: CPack indents its lines for the control file.
set(CPACK_PACKAGE_DESCRIPTION "A reference program for vacuum tubes (valves) with its own tube database:
basings with pin descriptions and pictures, substitutes, ratings, typical operating
data and data sheet links, looked up by designator or found by parametric search.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZEZAVO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt, C and C++ libraries the programs link come from dpkg-shlibdeps. The X11 platform
# plugin, loaded at run time, ships in libqt6gui6, which the program links anyway.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Help pages and data sheet links open in the desktop's web browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
