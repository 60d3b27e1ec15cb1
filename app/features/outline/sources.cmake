target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/tocslug.h ${CMAKE_CURRENT_LIST_DIR}/domain/tocslug.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/tocentry.h ${CMAKE_CURRENT_LIST_DIR}/domain/tocentry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/tocstate.h ${CMAKE_CURRENT_LIST_DIR}/application/tocstate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotoutline.h ${CMAKE_CURRENT_LIST_DIR}/application/slotoutline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/tocrowsmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/tocrowsmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/tocentries.h ${CMAKE_CURRENT_LIST_DIR}/application/tocentries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/tocoutlinepanelmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/tocoutlinepanelmodel.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/outline/qml/TocOutlinePanel.qml
)
