orvanta_add_test(presenter_tests
    SOURCES presenterstate_test.cpp overlays_test.cpp
    LIBS orvanta_app)
orvanta_add_test(presenter_ui_tests DISPLAY
    SOURCES presenterscreen_test.cpp
    LIBS orvanta_app Qt6::Quick)
target_compile_definitions(presenter_ui_tests PRIVATE ORVANTA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
orvanta_add_test(presenter_web_tests DISPLAY WEBENGINE
    SOURCES webslot_test.cpp
    LIBS orvanta_app orvanta_host Qt6::Quick)
orvanta_add_test(presenter_webaccess_tests
    SOURCES webaccess_test.cpp
    LIBS orvanta_app orvanta_host)
