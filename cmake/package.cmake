# The Debian package (make package): what the install rules put under /usr,
# moved to the places Debian gives a game aid (cmake/package_layout.cmake),
# with the shared libraries it needs found by dpkg-shlibdeps as its Depends.
#
# Its section is games, as for Debian's other aids to play at the table: the
# program is /usr/games/quorven and its manual page is in section 6.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's own revision, raised when the package changes and the program
# (whose version its screens show) does not; debian/changelog starts with it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen shopping tool for AD&D players and referees")
# One text: CPack would join a list with ";".
set(CPACK_PACKAGE_DESCRIPTION
    "QUORVEN runs a shop on a DOS-style text screen of 25 x 80: enter the party's
money, browse the categories, buy and return items, and show or print the
purchases. Shops are folders of plain text files, and quorven --check lists
their mistakes. A sample shop is in /usr/share/doc/quorven/examples/shop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(QUORVEN_PACKAGE_MAINTAINER "QUORVEN maintainers <maintainers@quorven.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORVEN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# Depends: the libraries the program links, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The CUPS library is loaded only to print (src/printing/cups_library.cpp), so
# dpkg-shlibdeps does not see it: it is declared here, as a Recommends. Without
# it the shop runs, shows its reports and appends them to a file (--print-to),
# and printing says on the printer message that the library is missing; apt
# installs what is recommended unless told not to, and a machine that never
# prints is spared its two dozen libraries. lpstat lists the destinations
# --printer may name.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, cups-client")

# Read by package_layout.cmake, which runs inside cpack.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_layout.cmake)
set(CPACK_QUORVEN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_QUORVEN_GAMES_MANUAL ${PROJECT_BINARY_DIR}/quorven.6)
set(CPACK_QUORVEN_GAMES_PURSE_MANUAL ${PROJECT_BINARY_DIR}/games/quorven-purse.5)
set(CPACK_QUORVEN_STRIP ${CMAKE_STRIP})
set(CPACK_QUORVEN_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_QUORVEN_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_QUORVEN_DOCDIR ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
