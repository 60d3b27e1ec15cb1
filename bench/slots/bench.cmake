add_executable(reload_bench ${CMAKE_CURRENT_LIST_DIR}/reload_bench.cpp)
target_include_directories(reload_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(reload_bench PRIVATE orvanta_app orvanta_warnings Qt6::Quick Qt6::Test)
