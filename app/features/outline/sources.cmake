target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/tocslug.h ${CMAKE_CURRENT_LIST_DIR}/domain/tocslug.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/tocentry.h ${CMAKE_CURRENT_LIST_DIR}/domain/tocentry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/tocstate.h ${CMAKE_CURRENT_LIST_DIR}/application/tocstate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotoutline.h ${CMAKE_CURRENT_LIST_DIR}/application/slotoutline.cpp
)
