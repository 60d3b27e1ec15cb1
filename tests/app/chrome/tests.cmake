orvanta_add_test(app_chrome_tests
    SOURCES chromedrawer_test.cpp
    LIBS orvanta_app)
orvanta_add_test(app_chrome_ui_tests DISPLAY
    SOURCES controlbar_test.cpp
    LIBS orvanta_app Qt6::Quick)
target_compile_definitions(app_chrome_ui_tests PRIVATE ORVANTA_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
