orvanta_add_test(app_shell_tests
    SOURCES shellrouter_test.cpp
    LIBS orvanta_app Qt6::Test)
orvanta_add_test(app_shell_ui_tests DISPLAY
    SOURCES shell_ui_test.cpp
    LIBS orvanta_app Qt6::Quick Qt6::Qml Qt6::Test)
orvanta_add_test(app_quit_tests
    SOURCES quit_test.cpp
    LIBS orvanta_app orvanta_host)
