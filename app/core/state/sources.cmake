target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/appscope.h ${CMAKE_CURRENT_LIST_DIR}/appscope.cpp
    ${CMAKE_CURRENT_LIST_DIR}/asyncvalue.h
    ${CMAKE_CURRENT_LIST_DIR}/providerfamily.h
)
