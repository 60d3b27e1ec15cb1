orvanta_add_test(app_slots_tests
    SOURCES slots_test.cpp
    LIBS orvanta_app orvanta_host)
orvanta_add_test(app_slotwatcher_tests
    SOURCES slotwatcher_test.cpp
    LIBS orvanta_app orvanta_host)
orvanta_add_test(app_slotsheet_tests
    SOURCES slotsheet_test.cpp
    LIBS orvanta_app orvanta_host)
orvanta_add_test(app_slotsheet_ui_tests DISPLAY
    SOURCES slotsheet_ui_test.cpp
    LIBS orvanta_app orvanta_host Qt6::Quick)
