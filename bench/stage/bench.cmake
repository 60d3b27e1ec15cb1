add_executable(switch_bench ${CMAKE_CURRENT_LIST_DIR}/switch_bench.cpp)
target_include_directories(switch_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_include_directories(switch_bench PRIVATE ${PROJECT_SOURCE_DIR}/host)
target_link_libraries(switch_bench PRIVATE orvanta_app orvanta_host orvanta_warnings Qt6::Quick Qt6::Test)
target_compile_definitions(switch_bench PRIVATE ORVANTA_CORPUS="${PROJECT_SOURCE_DIR}/tests/data/corpus")

# The idle memory bench drives the real binary.
set(ORVANTA_BINARY "$<TARGET_FILE:orvanta>")
set(ORVANTA_CORPUS "${PROJECT_SOURCE_DIR}/tests/data/corpus")
configure_file(${CMAKE_CURRENT_LIST_DIR}/idle_rss_bench.sh ${CMAKE_CURRENT_BINARY_DIR}/idle_rss_bench.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/idle_rss_bench INPUT ${CMAKE_CURRENT_BINARY_DIR}/idle_rss_bench.in
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
