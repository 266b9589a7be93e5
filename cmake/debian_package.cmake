# The Debian package (./run package, or cpack -G DEB in a build directory): everything the
# install rules put in place, under /usr, with the licence as the package's copyright file,
# a changelog of this version beside it and the manual pages compressed.
# dpkg-shlibdeps (Debian: dpkg-dev) finds the libraries the programs need.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/quorvel RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "The Quorvel developers")
set(CPACK_PACKAGE_CONTACT "Quorvel developers <quorvel@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design op-amp active RC filters in a text-mode program")
# The long description, wrapped as apt shows it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quorvel holds 117 designs of operational-amplifier active RC filters (low-pass,"
  "high-pass, band-pass and band-reject; Butterworth and Chebyshev) and draws the"
  "finished circuit, scaled to a chosen capacitor and frequency, as a schematic on"
  "an 80 x 25 text screen. quorvel-check analyses each design's circuit: what it"
  "realises, exact and standard values, tolerances, op-amp needs, SPICE netlists"
  "and Bode plots.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The changelog is dated by the source's last commit (see debian_changelog.cmake).
set(CPACK_QUORVEL_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress_manual_pages.cmake
                            ${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake)
include(CPack)
