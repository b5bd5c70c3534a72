# `cmake --build build --target package` makes a Debian package of what `cmake --install` lays
# out, installed under /usr. The libraries the programs link come from dpkg-shlibdeps; what they
# load at run time without linking it (Qt's X11 platform and picture-format plugins, the tools the
# program starts) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvo-divuvev)
set(CPACK_PACKAGE_VENDOR "Brell Dentistry")
set(CPACK_PACKAGE_CONTACT "Brell Dentistry <support@orvo-divuvev.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plan the look of the front teeth on patient photographs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orvo-divuvev.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, xdg-utils, xdg-user-dirs")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
