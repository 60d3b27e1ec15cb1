orvanta_add_test(app_errors_tests
    SOURCES errors_test.cpp
    LIBS orvanta_app orvanta_host)
orvanta_add_test(app_errorhandlers_tests
    SOURCES errorhandlers_test.cpp
    LIBS orvanta_app Qt6::Quick)
