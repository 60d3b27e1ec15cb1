orvanta_add_test(app_permissions_tests
    SOURCES permissions_test.cpp
    LIBS orvanta_app)
