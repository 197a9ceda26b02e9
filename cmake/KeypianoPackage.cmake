# The Debian package: `cpack -G DEB` in a build folder configured with CMAKE_INSTALL_PREFIX=/usr
# (./package.sh does both) packs what the install rules install.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keypiano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "keypiano developers <keypiano@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard piano played with the letter keys A to Z")
# Debian wants the long description in lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "keypiano shows a drawn grand piano whose keys lie on the letter keys A to Z:
four octaves of a major scale. Press a letter, or click a key, and the key tips
down and sounds its note. A second window holds example pieces written as
letter sequences to play along with.

The package also holds swfplay and swfdump, the movie player and the SWF
lister the piano is built on.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from the binaries. The rest are what they load or show at run time:
# the CJK fonts of the window texts and Qt's window-system plugins, which Qt only recommends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-qpa-plugins")
# The theme's icon cache and the menu's desktop database are rebuilt by the triggers of the
# packages that own them; the sponsor's address opens through xdg-open; on a Wayland desktop Qt
# runs natively only with its Wayland platform, and through XWayland without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "hicolor-icon-theme, desktop-file-utils, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/assets/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
