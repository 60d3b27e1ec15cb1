# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/formatters.h ${CMAKE_CURRENT_LIST_DIR}/formatters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/initials.h ${CMAKE_CURRENT_LIST_DIR}/initials.cpp
    ${CMAKE_CURRENT_LIST_DIR}/formatbridge.h ${CMAKE_CURRENT_LIST_DIR}/formatbridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/identitysource.h ${CMAKE_CURRENT_LIST_DIR}/identitysource.cpp
)
list(APPEND ORVANTA_QML_FILES
    core/format/qml/PresenterInitialsPlate.qml
    core/format/qml/PresenterIdentityLabels.qml
    core/format/qml/WorkspaceIdentityBadge.qml
)
