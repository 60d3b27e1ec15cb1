orvanta_add_test(shutdown_e2e_tests DISPLAY TIMEOUT 180
    SOURCES shutdown_e2e_test.cpp
    LIBS Qt6::Gui)
target_compile_definitions(shutdown_e2e_tests PRIVATE ORVANTA_BINARY="$<TARGET_FILE:orvanta>")
add_dependencies(shutdown_e2e_tests orvanta)
set_tests_properties(shutdown_e2e_tests PROPERTIES RESOURCE_LOCK "display;virtual_microphone")
