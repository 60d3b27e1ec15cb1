find_package(Qt6 REQUIRED COMPONENTS Multimedia)

target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/framesource.h ${CMAKE_CURRENT_LIST_DIR}/framesource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/camerapicture.h ${CMAKE_CURRENT_LIST_DIR}/camerapicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cameracapture.h ${CMAKE_CURRENT_LIST_DIR}/cameracapture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webcampreviewitem.h ${CMAKE_CURRENT_LIST_DIR}/webcampreviewitem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webcamservice.h ${CMAKE_CURRENT_LIST_DIR}/webcamservice.cpp
)
target_link_libraries(orvanta_host PUBLIC Qt6::Multimedia)
