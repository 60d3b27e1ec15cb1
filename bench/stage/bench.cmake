add_executable(switch_bench ${CMAKE_CURRENT_LIST_DIR}/switch_bench.cpp)
target_include_directories(switch_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(switch_bench PRIVATE orvanta_app orvanta_warnings Qt6::Quick Qt6::Test)
target_compile_definitions(switch_bench PRIVATE ORVANTA_CORPUS="${PROJECT_SOURCE_DIR}/tests/data/corpus")
