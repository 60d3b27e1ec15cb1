# Text assets that ship inside the library: ":/assets/data/welcome.md", ":/assets/LICENSE.txt".
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/data/welcome.md PROPERTIES QT_RESOURCE_ALIAS assets/data/welcome.md)
set_source_files_properties(${PROJECT_SOURCE_DIR}/LICENSE PROPERTIES QT_RESOURCE_ALIAS assets/LICENSE.txt)
qt_add_resources(${ORVANTA_TARGET} "orvanta_assets"
    PREFIX "/"
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/welcome.md ${PROJECT_SOURCE_DIR}/LICENSE)
