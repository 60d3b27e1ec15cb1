orvanta_add_test(app_settings_tests
    SOURCES settings_test.cpp
    LIBS orvanta_app orvanta_host Qt6::Quick)
orvanta_add_test(app_settings_ui_tests DISPLAY
    SOURCES settings_ui_test.cpp
    LIBS orvanta_app orvanta_host Qt6::Quick Qt6::Qml Qt6::Test)
