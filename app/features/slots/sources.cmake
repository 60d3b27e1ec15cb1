target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/slotrules.h ${CMAKE_CURRENT_LIST_DIR}/domain/slotrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/slotrepo.h ${CMAKE_CURRENT_LIST_DIR}/data/slotrepo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotlistproviders.h ${CMAKE_CURRENT_LIST_DIR}/application/slotlistproviders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotselection.h ${CMAKE_CURRENT_LIST_DIR}/application/slotselection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotsourceaccess.h ${CMAKE_CURRENT_LIST_DIR}/application/slotsourceaccess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotcontent.h ${CMAKE_CURRENT_LIST_DIR}/application/slotcontent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotlistmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/slotlistmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotcontenthandle.h ${CMAKE_CURRENT_LIST_DIR}/application/slotcontenthandle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotcounter.h ${CMAKE_CURRENT_LIST_DIR}/application/slotcounter.cpp
)
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/htmlrefs.h ${CMAKE_CURRENT_LIST_DIR}/domain/htmlrefs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotwatcher.h ${CMAKE_CURRENT_LIST_DIR}/application/slotwatcher.cpp
)
