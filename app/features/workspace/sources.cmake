target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/ids.h ${CMAKE_CURRENT_LIST_DIR}/domain/ids.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/bookmarkchannel.h ${CMAKE_CURRENT_LIST_DIR}/data/bookmarkchannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/workspacerepo.h ${CMAKE_CURRENT_LIST_DIR}/data/workspacerepo.cpp
)
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application/nametypeconfirmation.h
    ${CMAKE_CURRENT_LIST_DIR}/application/nametypeconfirmation.cpp
)
list(APPEND ORVANTA_QML_FILES features/workspace/qml/NameTypeConfirmationDialog.qml)
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application/workspacedeleter.h
    ${CMAKE_CURRENT_LIST_DIR}/application/workspacedeleter.cpp
)
