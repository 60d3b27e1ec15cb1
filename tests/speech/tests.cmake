orvanta_add_test(speech_unit_tests
    SOURCES speechunit_test.cpp
    LIBS orvanta_host)
target_compile_definitions(speech_unit_tests PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
