target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/appscope.h ${CMAKE_CURRENT_LIST_DIR}/appscope.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hostendpoint.h ${CMAKE_CURRENT_LIST_DIR}/hostendpoint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scopesingleton.h
    ${CMAKE_CURRENT_LIST_DIR}/valueholder.h
    ${CMAKE_CURRENT_LIST_DIR}/recstate.h
    ${CMAKE_CURRENT_LIST_DIR}/recordingstatenotifier.h
    ${CMAKE_CURRENT_LIST_DIR}/asyncvalue.h
    ${CMAKE_CURRENT_LIST_DIR}/providerfamily.h
    ${CMAKE_CURRENT_LIST_DIR}/background.h
    ${CMAKE_CURRENT_LIST_DIR}/serialqueue.h
    ${CMAKE_CURRENT_LIST_DIR}/framescheduler.h ${CMAKE_CURRENT_LIST_DIR}/framescheduler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/workspacefolderaccess.h
    ${CMAKE_CURRENT_LIST_DIR}/appconfignotifier.h ${CMAKE_CURRENT_LIST_DIR}/appconfignotifier.cpp
    ${CMAKE_CURRENT_LIST_DIR}/derivedproviders.h ${CMAKE_CURRENT_LIST_DIR}/derivedproviders.cpp
)
