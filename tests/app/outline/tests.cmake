orvanta_add_test(app_outline_tests
    SOURCES toc_test.cpp tocrows_test.cpp slotoutline_test.cpp
    LIBS orvanta_app)
