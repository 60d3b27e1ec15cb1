orvanta_add_test(app_onboarding_tests
    SOURCES onboarding_test.cpp
    LIBS orvanta_app orvanta_host)
orvanta_add_test(app_onboarding_ui_tests DISPLAY
    SOURCES onboarding_ui_test.cpp
    LIBS orvanta_app orvanta_host Qt6::Quick Qt6::Qml Qt6::Test)
set_tests_properties(app_onboarding_ui_tests PROPERTIES RESOURCE_LOCK "display;virtual_microphone")
