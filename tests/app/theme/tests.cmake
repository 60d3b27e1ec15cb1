orvanta_add_test(app_theme_tests
    SOURCES theme_test.cpp presettable.inc
    LIBS orvanta_app Qt6::Test)
