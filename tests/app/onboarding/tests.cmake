orvanta_add_test(app_onboarding_tests
    SOURCES onboarding_test.cpp
    LIBS orvanta_app orvanta_host)
