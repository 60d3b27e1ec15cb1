orvanta_add_test(app_assets_tests
    SOURCES assets_test.cpp
    LIBS orvanta_app)
