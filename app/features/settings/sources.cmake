# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/configoperations.h ${CMAKE_CURRENT_LIST_DIR}/domain/configoperations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/validation.h ${CMAKE_CURRENT_LIST_DIR}/domain/validation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/settingsrules.h ${CMAKE_CURRENT_LIST_DIR}/domain/settingsrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/failuremessage.h ${CMAKE_CURRENT_LIST_DIR}/application/failuremessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/settingsselection.h ${CMAKE_CURRENT_LIST_DIR}/application/settingsselection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/settingsformnotifier.h ${CMAKE_CURRENT_LIST_DIR}/application/settingsformnotifier.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/settingscommands.h ${CMAKE_CURRENT_LIST_DIR}/application/settingscommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/settingsscreenmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/settingsscreenmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/workspacesettingsmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/workspacesettingsmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/presentersettingsmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/presentersettingsmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/brandingupload.h ${CMAKE_CURRENT_LIST_DIR}/application/brandingupload.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/globalsections.h ${CMAKE_CURRENT_LIST_DIR}/application/globalsections.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/addworkspacedialogmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/addworkspacedialogmodel.cpp
)
# The about section's build number: the commit count when the build was configured.
execute_process(COMMAND git rev-list --count HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE ORVANTA_BUILD_NUMBER OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT ORVANTA_BUILD_NUMBER)
    set(ORVANTA_BUILD_NUMBER 0)
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/application/globalsections.cpp
    PROPERTIES COMPILE_DEFINITIONS ORVANTA_BUILD_NUMBER="${ORVANTA_BUILD_NUMBER}")
list(APPEND ORVANTA_QML_FILES
    features/settings/qml/SettingsScreen.qml
    features/settings/qml/SettingsRail.qml
    features/settings/qml/WorkspaceTabs.qml
    features/settings/qml/WorkspaceTab.qml
    features/settings/qml/AppearanceTab.qml
    features/settings/qml/PresetCard.qml
    features/settings/qml/RecordingTab.qml
    features/settings/qml/PresenterSection.qml
    features/settings/qml/PermissionsSection.qml
    features/settings/qml/ShortcutsSection.qml
    features/settings/qml/AboutSection.qml
    features/settings/qml/AddWorkspaceDialog.qml
    features/settings/qml/QuestionDialog.qml
    features/settings/qml/SettingsField.qml
    features/settings/qml/SettingsHeading.qml
    features/settings/qml/SegmentedPicker.qml
    features/settings/qml/PathLine.qml
    features/settings/qml/SettingsButton.qml
    features/settings/qml/BrandingPreview.qml
)
