# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: CPack's DEB generator over the install rules, so the rules stay the
# one list of what ships. scripts/package runs it on an existing build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VENDOR "Orvanta developers")
set(CPACK_PACKAGE_CONTACT "Orvanta developers <developers@orvanta.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Present client documents (Markdown, local HTML, web pages) full size with an outline,\n\
and record the window to an HEVC video with the microphone, a drawn-in cursor, a webcam\n\
bubble with name and title, and on-device live captions.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvanta.app")
# Libraries the binaries link: computed by dpkg-shlibdeps from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/app")
# What is only loaded at run time, so no linker sees it: QML modules, the web engine's
# helper process, the fonts the views name, the speech model, the sound server client,
# the camera back end's plug-ins, the SVG image plug-in for logos.
set(ORVANTA_RUNTIME_DEPENDS
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
    qml6-module-qtqml-models qml6-module-qtwebengine qml6-module-qtmultimedia
    qml6-module-qtquick-shapes
    libqt6webenginecore6-bin qt6-qpa-plugins libqt6svg6
    fonts-manrope fonts-inter fonts-jetbrains-mono fonts-material-design-icons-iconfont
    pocketsphinx-en-us libpulse0 gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
list(JOIN ORVANTA_RUNTIME_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
