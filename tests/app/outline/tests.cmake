orvanta_add_test(app_outline_tests
    SOURCES slotoutline_test.cpp
    LIBS orvanta_app)
