target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/webcamplacementrules.h ${CMAKE_CURRENT_LIST_DIR}/domain/webcamplacementrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/webcamcontrolchannel.h ${CMAKE_CURRENT_LIST_DIR}/data/webcamcontrolchannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/presenterscreenstate.h ${CMAKE_CURRENT_LIST_DIR}/application/presenterscreenstate.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/presenter/qml/PresenterScreen.qml
    features/presenter/qml/HeaderAction.qml
)
