target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/tocslug.h ${CMAKE_CURRENT_LIST_DIR}/domain/tocslug.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/tocentry.h ${CMAKE_CURRENT_LIST_DIR}/domain/tocentry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/webviewtocentries.h ${CMAKE_CURRENT_LIST_DIR}/application/webviewtocentries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotoutline.h ${CMAKE_CURRENT_LIST_DIR}/application/slotoutline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/tocrowsmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/tocrowsmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/tocentries.h ${CMAKE_CURRENT_LIST_DIR}/application/tocentries.cpp
)
