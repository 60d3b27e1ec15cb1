orvanta_add_test(app_config_tests
    SOURCES records_test.cpp configrepo_test.cpp
    LIBS orvanta_app)
