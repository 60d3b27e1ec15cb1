# SPDX-License-Identifier: GPL-3.0-or-later
list(APPEND ORVANTA_QML_FILES
    qml/AppMenuItem.qml
    qml/BootSplash.qml
    qml/BootError.qml
    qml/SnackBarHost.qml
)
