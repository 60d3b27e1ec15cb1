target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application/chromedrawernotifier.h
    ${CMAKE_CURRENT_LIST_DIR}/application/chromedrawernotifier.cpp
)
