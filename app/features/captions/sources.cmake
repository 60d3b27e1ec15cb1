target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/captionchunker.h ${CMAKE_CURRENT_LIST_DIR}/domain/captionchunker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/documenttext.h ${CMAKE_CURRENT_LIST_DIR}/domain/documenttext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/documenttextfeed.h ${CMAKE_CURRENT_LIST_DIR}/application/documenttextfeed.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/nativespeech.h ${CMAKE_CURRENT_LIST_DIR}/data/nativespeech.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/captioncontroller.h ${CMAKE_CURRENT_LIST_DIR}/application/captioncontroller.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/captions/qml/CCSubtitle.qml
    features/captions/qml/CCButton.qml
)
# The generated QML type registration includes QML_ELEMENT headers by file name.
target_include_directories(${ORVANTA_TARGET} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/application)
