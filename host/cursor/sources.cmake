find_package(PkgConfig REQUIRED)
pkg_check_modules(XCURSOR REQUIRED IMPORTED_TARGET xcursor)
target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/cursorstate.h
    ${CMAKE_CURRENT_LIST_DIR}/cursorimage.h ${CMAKE_CURRENT_LIST_DIR}/cursorimage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cursorcompositor.h ${CMAKE_CURRENT_LIST_DIR}/cursorcompositor.cpp
)
target_link_libraries(orvanta_host PRIVATE PkgConfig::XCURSOR)
