target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application/stagestate.h ${CMAKE_CURRENT_LIST_DIR}/application/stagestate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/tocviewstate.h ${CMAKE_CURRENT_LIST_DIR}/application/tocviewstate.cpp
)
