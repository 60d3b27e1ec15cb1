target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingstep.h ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingstep.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingdraft.h ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingdraft.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingstate.h ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingstate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingpresets.h ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingpresets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingtexts.h ${CMAKE_CURRENT_LIST_DIR}/domain/onboardingtexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/permissionrow.h ${CMAKE_CURRENT_LIST_DIR}/domain/permissionrow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/completionrules.h ${CMAKE_CURRENT_LIST_DIR}/domain/completionrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/onboardingnotifier.h ${CMAKE_CURRENT_LIST_DIR}/application/onboardingnotifier.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/canadvanceprovider.h ${CMAKE_CURRENT_LIST_DIR}/application/canadvanceprovider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/onboardingcompletion.h
    ${CMAKE_CURRENT_LIST_DIR}/application/onboardingcompletion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/onboardingflow.h ${CMAKE_CURRENT_LIST_DIR}/application/onboardingflow.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/onboarding/qml/OnboardingScreen.qml
    features/onboarding/qml/OnboardingChrome.qml
    features/onboarding/qml/PresenterIdentityStep.qml
    features/onboarding/qml/FirstWorkspaceStep.qml
    features/onboarding/qml/PermissionRequestsStep.qml
    features/onboarding/qml/OnboardingCompletionStep.qml
    features/onboarding/qml/OnboardingField.qml
    features/onboarding/qml/OnboardingButton.qml
    features/onboarding/qml/ThemePresetCard.qml
    features/onboarding/qml/PermissionRow.qml
    features/onboarding/qml/StatusChip.qml
    features/onboarding/qml/NoWorkspacesHome.qml
)
