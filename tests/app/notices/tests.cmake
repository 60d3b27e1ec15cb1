orvanta_add_test(app_notices_tests
    SOURCES noticequeue_test.cpp
    LIBS orvanta_app)
