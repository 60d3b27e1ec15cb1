find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK_GFM REQUIRED IMPORTED_TARGET libcmark-gfm)
target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/markdown/markdownstyle.h
    ${CMAKE_CURRENT_LIST_DIR}/markdown/markdownrenderer.h ${CMAKE_CURRENT_LIST_DIR}/markdown/markdownrenderer.cpp
)
target_link_libraries(orvanta_app PRIVATE PkgConfig::CMARK_GFM cmark-gfm-extensions)
target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application/markdowndocumentbinding.h
    ${CMAKE_CURRENT_LIST_DIR}/application/markdowndocumentbinding.cpp
)
list(APPEND ORVANTA_QML_FILES features/slots/qml/MarkdownView.qml)
target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application/stagestate.h ${CMAKE_CURRENT_LIST_DIR}/application/stagestate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/webstagescripts.h ${CMAKE_CURRENT_LIST_DIR}/domain/webstagescripts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/webstagecontroller.h ${CMAKE_CURRENT_LIST_DIR}/application/webstagecontroller.cpp
)
list(APPEND ORVANTA_QML_FILES features/slots/qml/WebStage.qml)
target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/slotrules.h ${CMAKE_CURRENT_LIST_DIR}/domain/slotrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/slotrepo.h ${CMAKE_CURRENT_LIST_DIR}/data/slotrepo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotproviders.h ${CMAKE_CURRENT_LIST_DIR}/application/slotproviders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotsmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/slotsmodel.cpp
)
target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application/markdownstagecontroller.h ${CMAKE_CURRENT_LIST_DIR}/application/markdownstagecontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotstagebinding.h ${CMAKE_CURRENT_LIST_DIR}/application/slotstagebinding.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/slots/qml/SlotStage.qml
    features/slots/qml/MarkdownStage.qml
    features/slots/qml/EmptyStage.qml
)
