# The Debian package (make package): what the install rules put under /usr,
# with the shared libraries it links found by dpkg-shlibdeps as its Depends.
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
# The CUPS library is loaded only to print (src/platform/cups_library.cpp), so
# dpkg-shlibdeps does not see it: it is declared here, as a Recommends. Without
# it the shop runs, shows its reports and appends them to a file (--print-to),
# and printing says on the printer message that the library is missing; apt
# installs what is recommended unless told not to, and a machine that never
# prints is spared its two dozen libraries. lpstat lists the destinations
# --printer may name.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, cups-client")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
