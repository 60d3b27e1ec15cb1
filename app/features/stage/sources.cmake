find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK_GFM REQUIRED IMPORTED_TARGET libcmark-gfm)
target_link_libraries(${ORVANTA_TARGET} PRIVATE PkgConfig::CMARK_GFM cmark-gfm-extensions)
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/markdown/markdownstyle.h
    ${CMAKE_CURRENT_LIST_DIR}/markdown/markdownrenderer.h ${CMAKE_CURRENT_LIST_DIR}/markdown/markdownrenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/markdown/imagecache.h ${CMAKE_CURRENT_LIST_DIR}/markdown/imagecache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/markdown/htmlfragment.h ${CMAKE_CURRENT_LIST_DIR}/markdown/htmlfragment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/markdown/documentcanvas.h ${CMAKE_CURRENT_LIST_DIR}/markdown/documentcanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/webstagescripts.h ${CMAKE_CURRENT_LIST_DIR}/domain/webstagescripts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/webpolicy.h ${CMAKE_CURRENT_LIST_DIR}/domain/webpolicy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/webcontentchannel.h ${CMAKE_CURRENT_LIST_DIR}/data/webcontentchannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/markdowndocumentbinding.h ${CMAKE_CURRENT_LIST_DIR}/application/markdowndocumentbinding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/markdownstagecontroller.h ${CMAKE_CURRENT_LIST_DIR}/application/markdownstagecontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/webstagecontroller.h ${CMAKE_CURRENT_LIST_DIR}/application/webstagecontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotstagebinding.h ${CMAKE_CURRENT_LIST_DIR}/application/slotstagebinding.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/stage/qml/SlotStage.qml
    features/stage/qml/EmptyStage.qml
    features/stage/qml/MarkdownStage.qml
    features/stage/qml/MarkdownView.qml
    features/stage/qml/WebStage.qml
)
