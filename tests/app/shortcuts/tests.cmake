orvanta_add_test(app_shortcuts_tests
    SOURCES shortcuts_test.cpp
    LIBS orvanta_app)
