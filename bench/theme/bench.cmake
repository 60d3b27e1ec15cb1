add_executable(theme_bench ${CMAKE_CURRENT_LIST_DIR}/theme_bench.cpp)
target_link_libraries(theme_bench PRIVATE orvanta_app benchmark::benchmark orvanta_warnings Qt6::Gui)
