orvanta_add_test(app_state_tests
    SOURCES appscope_test.cpp
    LIBS orvanta_app)
