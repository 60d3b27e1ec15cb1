add_executable(recorder_bench ${CMAKE_CURRENT_LIST_DIR}/recorder_bench.cpp)
target_link_libraries(recorder_bench PRIVATE orvanta_host orvanta_warnings Qt6::Quick Qt6::Qml Qt6::Test)
target_compile_definitions(recorder_bench PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

add_executable(finish_bench ${CMAKE_CURRENT_LIST_DIR}/finish_bench.cpp)
target_link_libraries(finish_bench PRIVATE orvanta_host orvanta_warnings Qt6::Core)
