orvanta_add_test(startup_e2e_tests DISPLAY TIMEOUT 180
    SOURCES startup_test.cpp
    LIBS Qt6::Gui)
target_compile_definitions(startup_e2e_tests PRIVATE ORVANTA_BINARY="$<TARGET_FILE:orvanta>")
add_dependencies(startup_e2e_tests orvanta)
