target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/webcamplacementrules.h ${CMAKE_CURRENT_LIST_DIR}/domain/webcamplacementrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/webcamcontrolchannel.h ${CMAKE_CURRENT_LIST_DIR}/data/webcamcontrolchannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/presenterscreenstate.h ${CMAKE_CURRENT_LIST_DIR}/application/presenterscreenstate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/overlayrules.h ${CMAKE_CURRENT_LIST_DIR}/domain/overlayrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/webcamnativeview.h ${CMAKE_CURRENT_LIST_DIR}/data/webcamnativeview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/errorpillcontroller.h ${CMAKE_CURRENT_LIST_DIR}/application/errorpillcontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/draggableoverlaystate.h ${CMAKE_CURRENT_LIST_DIR}/application/draggableoverlaystate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/webcamfullstage.h ${CMAKE_CURRENT_LIST_DIR}/application/webcamfullstage.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/presenter/qml/PresenterScreen.qml
    features/presenter/qml/HeaderAction.qml
    features/presenter/qml/ErrorPillStack.qml
    features/presenter/qml/ConfidentialSurfaceGate.qml
    features/presenter/qml/DraggableOverlay.qml
    features/presenter/qml/WebcamOverlay.qml
    features/presenter/qml/ScaleStepSelector.qml
    features/presenter/qml/PresenterFrame.qml
    features/presenter/qml/LiveDot.qml
    features/presenter/qml/InitialsCover.qml
    features/presenter/qml/FullstageWebcam.qml
    features/presenter/qml/FullstageTransitionOverlay.qml
)
