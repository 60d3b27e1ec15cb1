orvanta_add_test(app_toc_tests
    SOURCES toc_test.cpp
    LIBS orvanta_app)
