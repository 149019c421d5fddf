# The Debian package (make package): what the install rules put under /usr,
# with the shared libraries it needs found by dpkg-shlibdeps as its Depends.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen shopping tool for AD&D players and referees")
set(CPACK_PACKAGE_DESCRIPTION
    "QUORVEN runs a shop on a DOS-style text screen of 25 x 80: enter the party's\n"
    "money, browse the categories, buy and return items, and show or print the\n"
    "purchases. Shops are folders of plain text files, and quorven --check lists\n"
    "their mistakes. A sample shop is in /usr/share/doc/quorven/examples/shop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(QUORVEN_PACKAGE_MAINTAINER "QUORVEN maintainers <maintainers@quorven.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORVEN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The printed report goes through libcups (a Depends found by dpkg-shlibdeps);
# lpstat lists the destinations --printer may name.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
