# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/recordinglistentry.h ${CMAKE_CURRENT_LIST_DIR}/domain/recordinglistentry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/recordingstexts.h ${CMAKE_CURRENT_LIST_DIR}/domain/recordingstexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/recordingslistloader.h ${CMAKE_CURRENT_LIST_DIR}/data/recordingslistloader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/recordingfiles.h ${CMAKE_CURRENT_LIST_DIR}/data/recordingfiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/recordingslist.h ${CMAKE_CURRENT_LIST_DIR}/application/recordingslist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/recoverysheetmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/recoverysheetmodel.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/recordingslist/qml/FolderButton.qml
    features/recordingslist/qml/SheetPathRow.qml
    features/recordingslist/qml/RecoverySheet.qml
    features/recordingslist/qml/RecordingEntryRow.qml
    features/recordingslist/qml/RecordingsListView.qml
)
