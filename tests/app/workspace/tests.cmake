orvanta_add_test(app_workspace_tests
    SOURCES workspace_test.cpp
    LIBS orvanta_app orvanta_host Qt6::Quick)
