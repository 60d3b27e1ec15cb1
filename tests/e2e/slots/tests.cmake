orvanta_add_test(slots_e2e_tests DISPLAY TIMEOUT 240
    SOURCES slots_e2e_test.cpp
    LIBS Qt6::Gui)
target_compile_definitions(slots_e2e_tests PRIVATE ORVANTA_BINARY="$<TARGET_FILE:orvanta>")
add_dependencies(slots_e2e_tests orvanta)
set_tests_properties(slots_e2e_tests PROPERTIES RESOURCE_LOCK "display;virtual_microphone")
