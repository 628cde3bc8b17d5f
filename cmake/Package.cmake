# "make package": a Debian package of the installed tree, built by CPack from the same install
# rules as "make install", so that it holds exactly the tree the tests install (a debian/
# folder would build everything a second time, under rules of its own). Library dependencies
# come from dpkg-shlibdeps; the packages below are what the program needs beyond them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarifwacht)
set(CPACK_PACKAGE_VENDOR Kelvarn)
set(CPACK_PACKAGE_CONTACT "Kelvarn <support@kelvarn.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "exact account of online time and cost per Internet connection")
# Lines of the extended description stay below 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Tarifwacht watches the Internet connection from the notification area\n\
and keeps an exact account of online time and cost per connection:\n\
tariffs with billing units, accounting periods, a session log, an alarm\n\
that offers to hang up. It is meant for costly lines: mobile broadband,\n\
tethering, PPPoE, the metered connections of NetworkManager.\n\
.\n\
The program speaks German.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.kelvarn.example/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What Qt loads as plug-ins is no library dependency, so dpkg-shlibdeps cannot see it. The
# SQLite driver (sqldrivers/libqsqlite.so, the history) has a package of its own; the others
# lie in the packages of the libraries the program links, which dpkg-shlibdeps names:
# libqt6gui6 (platforms/libqxcb.so, libqoffscreen.so), libqt6svg6 (iconengines/libqsvgicon.so,
# imageformats/libqsvg.so), libqt6multimedia6 (multimedia/, for the sounds). The package test
# checks every plug-in the installed program loads against Depends. Then Qt's German texts,
# the font the layout is measured with, and the programs it starts: ping (keep-alive) and
# xdg-open ("&Hilfe", the links).
set(TW_RUNTIME_PACKAGES libqt6sql6-sqlite qt6-translations-l10n fonts-liberation2
    iputils-ping xdg-utils)
list(JOIN TW_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The Wayland platform plug-in, and an audio server for Qt Multimedia's plug-ins to play to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, pulseaudio | pipewire-pulse")
include(CPack)
