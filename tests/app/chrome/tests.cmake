orvanta_add_test(app_chrome_tests
    SOURCES chromedrawer_test.cpp
    LIBS orvanta_app)
