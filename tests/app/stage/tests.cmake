orvanta_add_test(app_markdown_tests
    SOURCES markdown_test.cpp
    LIBS orvanta_app Qt6::Quick)
target_compile_definitions(app_markdown_tests PRIVATE ORVANTA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")

orvanta_add_test(app_webstage_tests WEBENGINE
    SOURCES webstage_test.cpp
    LIBS orvanta_app orvanta_host Qt6::Quick Qt6::Network)
target_compile_definitions(app_webstage_tests PRIVATE ORVANTA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")

orvanta_add_test(app_stage_tests
    SOURCES stage_test.cpp
    LIBS orvanta_app)
