orvanta_add_test(app_recordingslist_tests
    SOURCES recordings_test.cpp
    LIBS orvanta_app)
orvanta_add_test(app_recordingslist_ui_tests DISPLAY
    SOURCES recordings_ui_test.cpp
    LIBS orvanta_app Qt6::Quick Qt6::Qml Qt6::Test)
