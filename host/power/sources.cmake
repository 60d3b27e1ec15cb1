target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/sleepinhibitor.h ${CMAKE_CURRENT_LIST_DIR}/sleepinhibitor.cpp
)
target_link_libraries(orvanta_host PUBLIC Qt6::DBus)
