orvanta_add_test(app_state_tests
    SOURCES appscope_test.cpp
    LIBS orvanta_app)
orvanta_add_test(app_configstate_tests
    SOURCES configstate_test.cpp
    LIBS orvanta_app Qt6::Quick)
