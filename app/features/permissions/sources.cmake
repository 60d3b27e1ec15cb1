target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/permissionkind.h ${CMAKE_CURRENT_LIST_DIR}/domain/permissionkind.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/permissiongrant.h ${CMAKE_CURRENT_LIST_DIR}/domain/permissiongrant.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/permissionssnapshot.h
    ${CMAKE_CURRENT_LIST_DIR}/data/unexpectedpermissionsreply.h
    ${CMAKE_CURRENT_LIST_DIR}/data/permissionschannel.h ${CMAKE_CURRENT_LIST_DIR}/data/permissionschannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/permissionsbridge.h ${CMAKE_CURRENT_LIST_DIR}/data/permissionsbridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/permissionsstatusprovider.h
    ${CMAKE_CURRENT_LIST_DIR}/application/permissionsstatusprovider.cpp
)
