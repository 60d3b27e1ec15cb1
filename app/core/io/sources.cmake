target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/durablefile.h ${CMAKE_CURRENT_LIST_DIR}/durablefile.cpp
)
