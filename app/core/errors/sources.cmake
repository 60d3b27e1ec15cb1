target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/apperror.h ${CMAKE_CURRENT_LIST_DIR}/apperror.cpp
    ${CMAKE_CURRENT_LIST_DIR}/errors.h ${CMAKE_CURRENT_LIST_DIR}/errors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/errorhandlers.h ${CMAKE_CURRENT_LIST_DIR}/errorhandlers.cpp
)
