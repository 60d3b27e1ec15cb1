add_executable(speech_bench ${CMAKE_CURRENT_LIST_DIR}/speech_bench.cpp)
target_link_libraries(speech_bench PRIVATE orvanta_host orvanta_warnings Qt6::Core)
target_compile_definitions(speech_bench PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_include_directories(speech_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
