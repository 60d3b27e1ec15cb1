orvanta_add_test(app_sidebar_tests
    SOURCES sidebarrules_test.cpp sidebarstate_test.cpp
    LIBS orvanta_app)
