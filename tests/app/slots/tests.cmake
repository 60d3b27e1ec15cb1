orvanta_add_test(app_slots_tests
    SOURCES slots_test.cpp
    LIBS orvanta_app orvanta_host)
