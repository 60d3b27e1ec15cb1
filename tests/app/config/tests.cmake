orvanta_add_test(app_config_tests
    SOURCES records_test.cpp configrepo_test.cpp
    LIBS orvanta_app)
orvanta_add_test(app_config_fuzz_tests
    SOURCES fuzz_test.cpp
    LIBS orvanta_app)

add_executable(config_crash_child ${CMAKE_CURRENT_LIST_DIR}/crashchild.cpp)
target_include_directories(config_crash_child PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../..)
target_link_libraries(config_crash_child PRIVATE orvanta_app orvanta_warnings)
orvanta_add_test(app_config_crash_tests
    SOURCES crashsafety_test.cpp
    LIBS orvanta_app)
target_compile_definitions(app_config_crash_tests PRIVATE ORVANTA_CRASH_CHILD="$<TARGET_FILE:config_crash_child>")
add_dependencies(app_config_crash_tests config_crash_child)
