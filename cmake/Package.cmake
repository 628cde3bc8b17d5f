# "make package": a Debian package of the installed tree, built by CPack. Library
# dependencies come from dpkg-shlibdeps; the packages below are what the program needs at
# run time beyond its libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarifwacht)
set(CPACK_PACKAGE_VENDOR Kelvarn)
set(CPACK_PACKAGE_CONTACT "Kelvarn <support@kelvarn.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Onlinezeit und Kosten jeder Internetverbindung sekundengenau erfassen")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarifwacht watches the Internet connection from the notification area and keeps an exact\n\
account of online time and cost per connection: tariffs with billing units, accounting\n\
periods, a session log, an alarm that offers to hang up. It is meant for costly lines:\n\
mobile broadband, tethering, PPPoE, the metered connections of NetworkManager.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(TW_RUNTIME_PACKAGES iputils-ping xdg-utils fonts-liberation2 qt6-translations-l10n)
list(JOIN TW_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Debian's libqt6multimedia6 carries Qt Multimedia's plug-ins itself, so dpkg-shlibdeps finds
# them through the sound module, which links it; they play through a PulseAudio server or PipeWire's.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, pulseaudio | pipewire-pulse")
include(CPack)
